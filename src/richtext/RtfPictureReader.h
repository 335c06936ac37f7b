#pragma once

#include <QByteArray>

#include <optional>

#include "richtext/LabelPicture.h"
#include "richtext/RtfKeywords.h"

// The \pict group of an RTF text being read. Only its data makes a picture: the picture's
// name, a linked file or anything in its properties is never looked at.
class RtfPictureReader
{
public:
    // \pict: a new picture starts.
    void begin();
    // A control word of the picture group: its kind, goal size and scale.
    void word(RtfKeywords::Action action, int parameter);
    // A byte of the group's text: hex digits make the data, blanks are skipped, anything
    // else damages the picture.
    void appendTextByte(char byte);
    // The data after \binN.
    void appendBinary(const QByteArray &data);

    // The picture the group held, its data taken. Metafiles and device-dependent bitmaps
    // give none: only PNG and JPEG are drawn, and an empty box in their place would print
    // as nothing on the label while taking its room. Pictures beyond the limits, cut short
    // or damaged give none either.
    std::optional<LabelPicture> finish();

    // The value of a hex digit, -1 for other characters.
    static int hexValue(char c);

private:
    QByteArray m_bytes;
    int m_pendingNibble = -1; // the first hex digit of a byte
    bool m_drawn = true;      // false for kinds that are not drawn (metafiles, bitmaps)
    bool m_damaged = false;   // a character that is no hex digit, or more than the limit
    int m_goalWidth = 0;      // twips
    int m_goalHeight = 0;
    int m_scaleX = 100;       // percent
    int m_scaleY = 100;
};
