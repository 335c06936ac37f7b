#pragma once

#include <QByteArray>

#include "richtext/RichText.h"
#include "richtext/RtfReader.h"

// A model label from RTF text in Arial (\f0) or Courier New (\f1), 10 points, with << and
// >> standing for the guillemets around a field.
inline RichText modelLabel(const char *body)
{
    QByteArray rtf = QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}\\f0\\fs20 ") + body + '}';
    rtf.replace("<<", "\\'ab");
    rtf.replace(">>", "\\'bb");
    return RtfReader::read(rtf);
}
