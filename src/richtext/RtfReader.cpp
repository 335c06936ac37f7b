#include "richtext/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/QuillaneError.h"
#include "richtext/CharsetCodec.h"
#include "richtext/RtfKeywords.h"

using namespace RtfKeywords;

namespace {

// Deeper groups than this are read as if they were the innermost kept group, so that a
// file of nothing but "{" cannot exhaust memory.
constexpr int MaxGroupDepth = 512;
constexpr int MaxFontSizeHalfPoints = 3276;
// Real documents have a few dozen fonts and colours; the tables are searched linearly, so
// a damaged file must not make them huge.
constexpr std::size_t MaxTableEntries = 4096;

enum class Destination { Text, FontTable, ColourTable, Skip };

struct CharState
{
    int font = -1;          // RTF font number, -1: the default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    int colour = -1;        // RTF colour index, -1 auto
    int background = -1;
};

struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    int left = 0; // twips
    int right = 0;
    int first = 0;
};

struct GroupState
{
    Destination destination = Destination::Text;
    Destination uprParent = Destination::Skip; // where \ud inside \upr leads
    bool inUpr = false;
    CharState chr;
    ParaState para;
    int unicodeSkip = 1;
};

struct FontInfo
{
    QByteArray nameBytes;
    int charset = -1;
    bool complete = false;
    mutable int symbol = -1; // cached: -1 not yet known
};

class Reader
{
public:
    explicit Reader(const QByteArray &bytes) : m_in(bytes), m_cursor(&m_text.Document()) {}

    RichText Run()
    {
        qsizetype start = 0;
        while (start < m_in.size() && (m_in[start] == ' ' || m_in[start] == '\r' || m_in[start] == '\n'
                                       || m_in[start] == '\t'))
            ++start;
        if (m_in.mid(start, 5) != "{\\rtf")
            throw QuillaneError(QStringLiteral("The text is not in Rich Text Format."));
        m_pos = start;
        Parse();
        Finish();
        return std::move(m_text);
    }

private:
    GroupState &State() { return m_stack.back(); }

    void Parse()
    {
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            if (c == '{') {
                FlushBytes();
                m_skipChars = 0;
                if (int(m_stack.size()) >= MaxGroupDepth)
                    ++m_excessDepth;
                else
                    m_stack.push_back(m_stack.empty() ? GroupState() : State());
            } else if (c == '}') {
                FlushBytes();
                m_skipChars = 0;
                if (m_excessDepth > 0) {
                    --m_excessDepth;
                    continue;
                }
                EndGroup();
                if (m_stack.empty())
                    return; // the document's closing brace: whatever follows is not ours
            } else if (c == '\\') {
                ControlWord();
            } else if (c == '\r' || c == '\n') {
                // line ends in RTF are not text
            } else if (m_stack.empty()) {
                // bytes before the first group cannot occur after the check in Run
            } else {
                TextByte(static_cast<unsigned char>(c));
            }
        }
        FlushBytes();
    }

    void EndGroup()
    {
        if (m_stack.empty())
            return;
        const GroupState closing = State();
        m_stack.pop_back();
        if (m_stack.empty())
            m_lastState = closing;
        const Destination parent = m_stack.empty() ? Destination::Text : State().destination;
        if (closing.destination == Destination::FontTable) {
            if (m_fontTableEntryOpen && !m_fonts[m_fontEntry].nameBytes.trimmed().isEmpty())
                CompleteFontEntry();
            if (parent != Destination::FontTable) {
                m_fontTableEntryOpen = false;
                // Every face of the table gets its number now, in table order, so that
                // the numbers do not depend on which faces the text happens to use.
                for (const auto &entry : m_fonts)
                    OurFont(entry.first);
            }
        }
        if (closing.destination == Destination::ColourTable && parent != Destination::ColourTable) {
            if (m_colourPending)
                TableColourEnd();
            MapColours();
        }
    }

    void TableColourEnd()
    {
        if (m_colourTable.size() >= MaxTableEntries)
            return;
        m_colourTable.push_back(m_colourPending ? QColor(m_colourRed, m_colourGreen, m_colourBlue) : QColor());
        m_colourPending = false;
        m_colourRed = m_colourGreen = m_colourBlue = 0;
    }

    void MapColours()
    {
        m_colourNumbers.clear();
        for (const QColor &colour : m_colourTable)
            m_colourNumbers.push_back(colour.isValid() ? m_text.ColourNumber(colour) : -1);
    }

    void ControlWord()
    {
        if (m_pos >= m_in.size())
            return;
        const char first = m_in[m_pos];
        if (!IsLetter(first)) {
            ++m_pos;
            ControlSymbol(first);
            return;
        }
        const qsizetype nameStart = m_pos;
        while (m_pos < m_in.size() && IsLetter(m_in[m_pos]) && m_pos - nameStart < 32)
            ++m_pos;
        const std::string_view name(m_in.constData() + nameStart, std::size_t(m_pos - nameStart));
        bool hasParameter = false;
        long long parameter = 0;
        bool negative = false;
        if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() && IsDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_in.size() && IsDigit(m_in[m_pos])) {
            if (digits < 10)
                parameter = parameter * 10 + (m_in[m_pos] - '0');
            ++digits;
            ++m_pos;
            hasParameter = true;
        }
        if (negative)
            parameter = -parameter;
        parameter = qBound<long long>(-2147483647LL, parameter, 2147483647LL);
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos;
        Dispatch(name, hasParameter, int(parameter));
    }

    static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    static int HexValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }

    void ControlSymbol(char symbol)
    {
        if (m_stack.empty())
            return;
        switch (symbol) {
        case '\'': {
            int value = 0;
            int count = 0;
            while (count < 2 && m_pos < m_in.size() && HexValue(m_in[m_pos]) >= 0) {
                value = value * 16 + HexValue(m_in[m_pos]);
                ++m_pos;
                ++count;
            }
            if (count > 0)
                TextByte(static_cast<unsigned char>(value));
            return;
        }
        case '\\':
        case '{':
        case '}':
            TextByte(static_cast<unsigned char>(symbol));
            return;
        case '*':
            m_ignorableNext = true;
            return;
        case '\r':
        case '\n':
            Dispatch("par", false, 0);
            return;
        case '~': AppendCharacter(QChar::Nbsp); return;
        case '-': AppendCharacter(QChar(0x00AD)); return;
        case '_': AppendCharacter(QChar(0x2011)); return;
        case '|':
        case ':':
        default:
            if (ConsumeSkip())
                return;
            return;
        }
    }

    // Counts a character against the fallback of the last \uN; true when it is skipped.
    bool ConsumeSkip()
    {
        if (m_skipChars > 0) {
            --m_skipChars;
            return true;
        }
        return false;
    }

    void Dispatch(std::string_view name, bool hasParameter, int parameter)
    {
        if (m_stack.empty())
            return;
        FlushBytes();
        const bool ignorable = m_ignorableNext;
        m_ignorableNext = false;
        const Keyword *keyword = Find(name);
        if (m_skipChars > 0 && (keyword == nullptr || keyword->action != Action::Bin)) {
            --m_skipChars;
            return;
        }
        GroupState &state = State();
        if (keyword == nullptr) {
            if (ignorable)
                state.destination = Destination::Skip;
            return;
        }
        const int p = hasParameter ? parameter : keyword->defaultParameter;
        switch (keyword->action) {
        case Action::Bin:
            FlushBytes();
            if (p > 0)
                m_pos = qMin<qsizetype>(m_in.size(), m_pos + p);
            return;
        case Action::SkipDestination:
            FlushBytes();
            state.destination = Destination::Skip;
            return;
        case Action::Upr:
            FlushBytes();
            state.uprParent = state.destination;
            state.inUpr = true;
            state.destination = Destination::Skip;
            return;
        case Action::Ud:
            if (state.inUpr)
                state.destination = state.uprParent;
            return;
        case Action::FontTable:
            FlushBytes();
            state.destination = Destination::FontTable;
            return;
        case Action::ColourTable:
            FlushBytes();
            state.destination = Destination::ColourTable;
            m_colourPending = false;
            return;
        case Action::Rtf:
        case Action::Ignore:
            return;
        default:
            break;
        }
        if (state.destination == Destination::Skip)
            return;
        if (state.destination == Destination::FontTable) {
            FontTableWord(keyword->action, p);
            return;
        }
        if (state.destination == Destination::ColourTable) {
            ColourTableWord(keyword->action, p);
            return;
        }
        TextWord(keyword->action, p, hasParameter);
    }

    void FontTableWord(Action action, int p)
    {
        switch (action) {
        case Action::Font:
            if (m_fontTableEntryOpen && !m_fonts[m_fontEntry].nameBytes.trimmed().isEmpty())
                CompleteFontEntry();
            if (m_fonts.size() >= MaxTableEntries && m_fonts.find(p) == m_fonts.end()) {
                m_fontTableEntryOpen = false;
                break;
            }
            m_fontEntry = p;
            m_fonts[p] = FontInfo();
            m_fontTableEntryOpen = true;
            break;
        case Action::FontCharset:
            if (m_fontTableEntryOpen) {
                m_fonts[m_fontEntry].charset = p;
                m_fonts[m_fontEntry].symbol = -1;
            }
            break;
        default:
            break;
        }
    }

    void CompleteFontEntry()
    {
        m_fontTableEntryOpen = false;
        FontInfo &info = m_fonts[m_fontEntry];
        info.complete = true;
    }

    void ColourTableWord(Action action, int p)
    {
        const int value = qBound(0, p, 255);
        switch (action) {
        case Action::Red: m_colourRed = value; m_colourPending = true; break;
        case Action::Green: m_colourGreen = value; m_colourPending = true; break;
        case Action::Blue: m_colourBlue = value; m_colourPending = true; break;
        default: break;
        }
    }

    void TextWord(Action action, int p, bool hasParameter)
    {
        GroupState &state = State();
        CharState &chr = state.chr;
        const CharState before = chr;
        switch (action) {
        case Action::Par:
            FlushBytes();
            EndParagraph();
            return;
        case Action::Line: AppendCharacter(QChar::LineSeparator); return;
        case Action::Tab: AppendCharacter(QLatin1Char('\t')); return;
        case Action::Character: AppendCharacter(QChar(char16_t(p))); return;
        case Action::Unicode: {
            FlushBytes();
            const char16_t unit = char16_t(p < 0 ? p + 65536 : p);
            AppendUnicodeUnit(unit);
            m_skipChars = state.unicodeSkip;
            return;
        }
        case Action::UnicodeSkip: state.unicodeSkip = qBound(0, p, 16); return;
        case Action::DefaultFont: m_defaultFont = p; return;
        case Action::AnsiCodePage: m_ansiCodePage = p > 0 ? p : 1252; return;
        case Action::CharacterSet: m_ansiCodePage = p; return;
        case Action::Plain: chr = CharState(); break;
        case Action::Pard: state.para = ParaState(); return;
        case Action::Font: chr.font = p; break;
        case Action::FontSize:
            if (p > 0)
                chr.halfPoints = qMin(p, MaxFontSizeHalfPoints);
            break;
        case Action::Bold: chr.bold = p != 0; break;
        case Action::Italic: chr.italic = p != 0; break;
        case Action::Underline: chr.underline = p != 0; break;
        case Action::UnderlineNone: chr.underline = false; break;
        case Action::Strike: chr.strike = p != 0; break;
        case Action::Hidden: chr.hidden = p != 0; break;
        case Action::Foreground: chr.colour = p; break;
        case Action::Background: chr.background = p; break;
        case Action::AlignLeft: state.para.alignment = Qt::AlignLeft; return;
        case Action::AlignCenter: state.para.alignment = Qt::AlignHCenter; return;
        case Action::AlignRight: state.para.alignment = Qt::AlignRight; return;
        case Action::AlignJustify: state.para.alignment = Qt::AlignJustify; return;
        case Action::LeftIndent: state.para.left = p; return;
        case Action::RightIndent: state.para.right = p; return;
        case Action::FirstIndent: state.para.first = p; return;
        default: return;
        }
        Q_UNUSED(hasParameter);
        Q_UNUSED(before);
    }

    // A byte of text in the current destination. Escaped bytes (\'hh, \\) also count
    // against the \uN fallback.
    void TextByte(unsigned char byte)
    {
        if (ConsumeSkip())
            return;
        GroupState &state = State();
        switch (state.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            if (!m_fontTableEntryOpen)
                return;
            if (byte == ';')
                CompleteFontEntry();
            else if (m_fonts[m_fontEntry].nameBytes.size() < 256) {
                m_fonts[m_fontEntry].nameBytes += char(byte);
                m_fonts[m_fontEntry].symbol = -1;
            }
            return;
        case Destination::ColourTable:
            if (byte == ';')
                TableColourEnd();
            return;
        case Destination::Text:
            if (state.chr.hidden)
                return;
            if (!m_bytes.isEmpty() && m_bytesCodePage != CodePage(state.chr.font))
                FlushBytes();
            m_bytesCodePage = CodePage(state.chr.font);
            m_bytes += char(byte);
            return;
        }
    }

    int CodePage(int rtfFont) const
    {
        const FontInfo *info = Font(rtfFont);
        if (info != nullptr && IsSymbol(*info))
            return 0;
        if (info != nullptr && info->charset >= 0 && info->charset != 1) {
            const int codePage = CharsetCodec::CodePageForCharset(info->charset);
            if (codePage > 0)
                return codePage;
        }
        return m_ansiCodePage > 0 ? m_ansiCodePage : 1252;
    }

    const FontInfo *Font(int rtfFont) const
    {
        auto it = m_fonts.find(rtfFont < 0 ? m_defaultFont : rtfFont);
        if (it == m_fonts.end())
            it = m_fonts.find(m_defaultFont);
        return it == m_fonts.end() ? nullptr : &it->second;
    }

    QString FontName(const FontInfo &info) const
    {
        const int codePage = info.charset >= 0 && info.charset != 1 && info.charset != 2
            ? CharsetCodec::CodePageForCharset(info.charset)
            : m_ansiCodePage;
        return CharsetCodec::Decode(info.nameBytes, codePage).trimmed();
    }

    bool IsSymbol(const FontInfo &info) const
    {
        if (info.symbol < 0)
            info.symbol = info.charset == 2 || RichText::IsSymbolFace(FontName(info)) ? 1 : 0;
        return info.symbol == 1;
    }

    void FlushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        if (m_bytesCodePage == 0)
            AppendString(QString::fromLatin1(bytes));
        else
            AppendString(CharsetCodec::Decode(bytes, m_bytesCodePage));
    }

    void AppendUnicodeUnit(char16_t unit)
    {
        if (QChar::isHighSurrogate(unit)) {
            if (m_highSurrogate != 0) {
                m_highSurrogate = 0;
                AppendString(QString(QChar::ReplacementCharacter));
            }
            m_highSurrogate = unit;
            return;
        }
        if (QChar::isLowSurrogate(unit)) {
            if (m_highSurrogate != 0) {
                const QChar pair[2] = {QChar(m_highSurrogate), QChar(unit)};
                m_highSurrogate = 0;
                AppendString(QString(pair, 2), true);
            } else {
                AppendString(QString(QChar::ReplacementCharacter));
            }
            return;
        }
        if (State().chr.hidden)
            return;
        // A symbol font's characters written as private-use code points are its byte codes.
        const FontInfo *font = Font(State().chr.font);
        if (font != nullptr && IsSymbol(*font) && unit >= 0xF020 && unit <= 0xF0FF)
            unit = char16_t(unit & 0xFF);
        AppendString(QString(QChar(unit)));
    }

    void AppendCharacter(QChar character)
    {
        if (ConsumeSkip())
            return;
        if (State().destination != Destination::Text || State().chr.hidden)
            return;
        FlushBytes();
        AppendString(QString(character));
    }

    void AppendString(const QString &text, bool keepSurrogate = false)
    {
        if (!keepSurrogate && m_highSurrogate != 0) {
            m_highSurrogate = 0;
            AppendString(QString(QChar::ReplacementCharacter));
        }
        if (text.isEmpty() || m_stack.empty() || State().destination != Destination::Text || State().chr.hidden)
            return;
        StartPendingParagraph();
        m_cursor.insertText(text, CurrentFormat());
    }

    void StartPendingParagraph()
    {
        if (m_paragraphPending) {
            m_cursor.insertBlock();
            m_paragraphPending = false;
        }
    }

    void EndParagraph()
    {
        StartPendingParagraph();
        ApplyParagraphFormat();
        m_cursor.setBlockCharFormat(CurrentFormat());
        m_paragraphPending = true;
        m_anyParagraphEnded = true;
    }

    void ApplyParagraphFormat()
    {
        const ParaState &para = State().para;
        QTextBlockFormat format;
        format.setAlignment(para.alignment);
        const qreal unitsPerTwip = RichText::LayoutDpi / 1440.0;
        format.setLeftMargin(qBound(0, para.left, 31680) * unitsPerTwip);
        format.setRightMargin(qBound(0, para.right, 31680) * unitsPerTwip);
        format.setTextIndent(qBound(-31680, para.first, 31680) * unitsPerTwip);
        m_cursor.setBlockFormat(format);
    }

    int OurFont(int rtfFont)
    {
        const int key = rtfFont < 0 ? m_defaultFont : rtfFont;
        if (auto it = m_fontNumbers.find(key); it != m_fontNumbers.end())
            return it->second;
        const FontInfo *info = Font(key);
        int number = 0;
        if (info != nullptr) {
            const QString name = FontName(*info);
            if (!name.isEmpty())
                number = m_text.AddFont(name, IsSymbol(*info));
        }
        m_fontNumbers[key] = number;
        return number;
    }

    int OurColour(int rtfColour)
    {
        if (m_colourNumbers.size() != m_colourTable.size())
            MapColours();
        if (rtfColour < 0 || rtfColour >= int(m_colourNumbers.size()) || m_colourNumbers[rtfColour] < 0)
            return 0; // auto: black text, no background
        return m_colourNumbers[rtfColour];
    }

    QTextCharFormat CurrentFormat()
    {
        const CharState &chr = State().chr;
        CharAttributes attributes;
        attributes.fontNumber = OurFont(chr.font);
        attributes.textColor = OurColour(chr.colour);
        attributes.backgroundColor = OurColour(chr.background);
        attributes.styles = (chr.bold ? CharAttributes::Bold : 0) | (chr.italic ? CharAttributes::Italic : 0)
            | (chr.underline ? CharAttributes::Underline : 0) | (chr.strike ? CharAttributes::StrikeOut : 0);
        attributes.pointSize = qMax(1, chr.halfPoints / 2);
        QTextCharFormat format = m_text.CharFormat(attributes);
        format.setFontPointSize(qMax(1, chr.halfPoints) / 2.0);
        return format;
    }

    void Finish()
    {
        FlushBytes();
        if (m_highSurrogate != 0 && !m_stack.empty()) {
            m_highSurrogate = 0;
            AppendString(QString(QChar::ReplacementCharacter));
        }
        if (m_stack.empty())
            m_stack.push_back(m_lastState);
        // The last paragraph takes the paragraph settings in force at the end unless a
        // final \par already gave them; that \par does not open an empty paragraph.
        if (!m_paragraphPending)
            ApplyParagraphFormat();
    }

    const QByteArray &m_in;
    qsizetype m_pos = 0;
    RichText m_text;
    QTextCursor m_cursor;
    std::vector<GroupState> m_stack;
    GroupState m_lastState;
    int m_excessDepth = 0;
    bool m_ignorableNext = false;
    int m_skipChars = 0;
    char16_t m_highSurrogate = 0;

    QByteArray m_bytes;
    int m_bytesCodePage = 1252;
    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;

    std::map<int, FontInfo> m_fonts;
    int m_fontEntry = 0;
    bool m_fontTableEntryOpen = false;
    std::map<int, int> m_fontNumbers;

    std::vector<QColor> m_colourTable;
    std::vector<int> m_colourNumbers;
    bool m_colourPending = false;
    int m_colourRed = 0;
    int m_colourGreen = 0;
    int m_colourBlue = 0;

    bool m_paragraphPending = false;
    bool m_anyParagraphEnded = false;
};

} // namespace

namespace RtfReader {

RichText Read(const QByteArray &bytes)
{
    Reader reader(bytes);
    return reader.Run();
}

} // namespace RtfReader
