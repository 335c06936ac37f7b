#include "richtext/RtfTables.h"

#include "richtext/CharsetCodec.h"
#include "richtext/RichText.h"

namespace {
// Real documents have a few dozen fonts and colours; the tables are searched linearly, so
// a damaged file must not make them huge.
constexpr std::size_t MaxTableEntries = 4096;
constexpr qsizetype MaxNameBytes = 256;
} // namespace

void RtfTables::beginFont(int rtfFont)
{
    if (m_fontEntryOpen && m_fonts[m_fontEntry].hasName())
        endFontEntry();
    if (m_fonts.size() >= MaxTableEntries && m_fonts.find(rtfFont) == m_fonts.end()) {
        m_fontEntryOpen = false;
        return;
    }
    m_fontEntry = rtfFont;
    m_fonts[rtfFont] = FontInfo();
    m_fontEntryOpen = true;
}

void RtfTables::setCharset(int charset)
{
    if (!m_fontEntryOpen)
        return;
    m_fonts[m_fontEntry].charset = charset;
    m_fonts[m_fontEntry].symbol = -1;
}

void RtfTables::addNameByte(char byte)
{
    if (!m_fontEntryOpen)
        return;
    FontInfo &info = m_fonts[m_fontEntry];
    if (info.decodedName.size() + info.nameBytes.size() < MaxNameBytes) {
        info.nameBytes += byte;
        info.symbol = -1;
    }
}

void RtfTables::addNameCharacter(char16_t character)
{
    if (!m_fontEntryOpen)
        return;
    FontInfo &info = m_fonts[m_fontEntry];
    if (info.decodedName.size() + info.nameBytes.size() < MaxNameBytes) {
        info.decodedName += CharsetCodec::decode(info.nameBytes, nameCodePage(info)) + QChar(character);
        info.nameBytes.clear();
        info.symbol = -1;
    }
}

void RtfTables::fontGroupClosed(bool tableClosed)
{
    // an entry in braces that lacks its ";"
    if (m_fontEntryOpen && m_fonts[m_fontEntry].hasName())
        endFontEntry();
    if (tableClosed) {
        m_fontEntryOpen = false;
        for (const auto &entry : m_fonts)
            ourFont(entry.first);
    }
}

void RtfTables::endColour()
{
    if (m_colours.size() < MaxTableEntries)
        m_colours.push_back(m_colourPending ? QColor(m_red, m_green, m_blue) : QColor());
    m_colourPending = false;
    m_red = m_green = m_blue = 0;
}

void RtfTables::colourTableClosed()
{
    if (m_colourPending)
        endColour();
    mapColours();
}

void RtfTables::mapColours()
{
    m_colourNumbers.clear();
    for (const QColor &colour : m_colours)
        m_colourNumbers.push_back(colour.isValid() ? m_text.colourNumber(colour) : -1);
}

int RtfTables::codePage(int rtfFont)
{
    const FontInfo *info = Font(rtfFont);
    if (isSymbolFont(rtfFont))
        return 0;
    if (info != nullptr && info->charset >= 0 && info->charset != 1) {
        const int codePage = CharsetCodec::codePageForCharset(info->charset);
        if (codePage > 0)
            return codePage;
    }
    return m_ansiCodePage;
}

bool RtfTables::isSymbolFont(int rtfFont)
{
    // As the text will hold it: a font redefined later in the document, or named like
    // one met before, keeps the face the text already gave it, and its characters must be
    // read the way that face stores them.
    return m_text.isSymbolFont(ourFont(rtfFont));
}

const RtfTables::FontInfo *RtfTables::Font(int rtfFont) const
{
    auto it = m_fonts.find(rtfFont < 0 ? m_defaultFont : rtfFont);
    if (it == m_fonts.end())
        it = m_fonts.find(m_defaultFont);
    return it == m_fonts.end() ? nullptr : &it->second;
}

int RtfTables::nameCodePage(const FontInfo &info) const
{
    return info.charset >= 0 && info.charset != 1 && info.charset != 2
        ? CharsetCodec::codePageForCharset(info.charset)
        : m_ansiCodePage;
}

QString RtfTables::fontName(const FontInfo &info) const
{
    QString name = info.decodedName + CharsetCodec::decode(info.nameBytes, nameCodePage(info));
    // Control characters are no part of a face name, and the writer leaves them out.
    name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
    return name.trimmed();
}

bool RtfTables::isSymbol(const FontInfo &info) const
{
    if (info.symbol < 0)
        info.symbol = info.charset == 2 || RichText::isSymbolFace(fontName(info)) ? 1 : 0;
    return info.symbol == 1;
}

int RtfTables::ourFont(int rtfFont)
{
    const int key = rtfFont < 0 ? m_defaultFont : rtfFont;
    if (auto it = m_fontNumbers.find(key); it != m_fontNumbers.end())
        return it->second;
    const FontInfo *info = Font(key);
    int number = 0;
    if (info != nullptr) {
        const QString name = fontName(*info);
        if (!name.isEmpty())
            number = m_text.addFont(name, isSymbol(*info));
    }
    m_fontNumbers[key] = number;
    return number;
}

int RtfTables::ourColour(int rtfColour)
{
    if (m_colourNumbers.size() != m_colours.size())
        mapColours();
    if (rtfColour < 0 || rtfColour >= int(m_colourNumbers.size()) || m_colourNumbers[rtfColour] < 0)
        return 0; // auto: black text, no background
    return m_colourNumbers[rtfColour];
}
