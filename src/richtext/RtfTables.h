#pragma once

#include <QByteArray>
#include <QColor>

#include <map>
#include <vector>

class RichText;

// The font and colour tables of an RTF document being read, and how their numbers map to
// the numbers of the text's own tables. Faces and colours enter the text's tables in the
// document's table order, so the numbers do not depend on which of them the text uses.
class RtfTables
{
public:
    explicit RtfTables(RichText &target) : m_text(target) {}

    // Document settings
    void setDefaultFont(int rtfFont) { m_defaultFont = rtfFont; }
    void setAnsiCodePage(int codePage) { m_ansiCodePage = codePage > 0 ? codePage : 1252; }

    // Font table: \fN opens an entry, \fcharsetN and the name bytes fill it, ";" or the
    // entry's closing brace ends it.
    void beginFont(int rtfFont);
    void setCharset(int charset);
    void addNameByte(char byte);
    // A \uN inside a name: the bytes so far are decoded, then the character follows.
    void addNameCharacter(char16_t character);
    bool fontEntryOpen() const { return m_fontEntryOpen; }
    void endFontEntry() { m_fontEntryOpen = false; }
    // A group of the font table closed; tableClosed when it was the table itself.
    void fontGroupClosed(bool tableClosed);

    // Colour table: components, then ";" ends an entry (an entry without components is
    // "auto").
    void setRed(int value) { m_red = qBound(0, value, 255); m_colourPending = true; }
    void setGreen(int value) { m_green = qBound(0, value, 255); m_colourPending = true; }
    void setBlue(int value) { m_blue = qBound(0, value, 255); m_colourPending = true; }
    void beginColourTable() { m_colourPending = false; }
    void endColour();
    void colourTableClosed();

    // The code page \'hh bytes in that font are decoded with; 0 for a symbol font, whose
    // bytes are its own character codes.
    int codePage(int rtfFont);
    bool isSymbolFont(int rtfFont);
    // Numbers in the text's tables; unknown numbers give the default font, "auto" colour 0.
    int ourFont(int rtfFont);
    int ourColour(int rtfColour);

private:
    struct FontInfo
    {
        QString decodedName;  // the name up to its last \uN
        QByteArray nameBytes; // bytes after that, decoded with the font's code page
        bool hasName() const { return !nameBytes.trimmed().isEmpty() || !decodedName.trimmed().isEmpty(); }
        int charset = -1;
        mutable int symbol = -1; // cached: -1 not yet known
    };

    const FontInfo *Font(int rtfFont) const;
    int nameCodePage(const FontInfo &info) const;
    QString fontName(const FontInfo &info) const;
    bool isSymbol(const FontInfo &info) const;
    void mapColours();

    RichText &m_text;
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;

    std::map<int, FontInfo> m_fonts;
    int m_fontEntry = 0;
    bool m_fontEntryOpen = false;
    std::map<int, int> m_fontNumbers;

    std::vector<QColor> m_colours;
    std::vector<int> m_colourNumbers;
    bool m_colourPending = false;
    int m_red = 0;
    int m_green = 0;
    int m_blue = 0;
};
