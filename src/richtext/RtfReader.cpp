/*
 * Turns RTF bytes into RichText in one forward pass, keeping a stack of group states: each "{"
 * copies the enclosing group's state and each "}" pops it again. Control words are parsed and then
 * handled by where the current group leads: body text, the font table, the colour table, a
 * picture, or a field instruction; everything else is skipped. Text bytes are collected under one
 * code page and decoded when a brace, a control word or a change of code page flushes them.
 * Paragraph breaks are deferred: \par formats the current block and only marks a new one pending,
 * and that block is opened when more visible content arrives. Character formats come from
 * RtfTables, which maps RTF font and colour numbers to the text's own, and are cached while they
 * stay the same.
 */
#include "richtext/RtfReader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/QuillaneError.h"
#include "richtext/CharsetCodec.h"
#include "richtext/LabelBarcode.h"
#include "richtext/LabelPicture.h"
#include "richtext/RtfFieldReader.h"
#include "richtext/RtfKeywords.h"
#include "richtext/RtfPictureReader.h"
#include "richtext/RtfTables.h"

using namespace RtfKeywords;

namespace {

// Deeper groups than this are read as if they were the innermost kept group, so that a
// file of nothing but "{" cannot exhaust memory.
constexpr int MaxGroupDepth = 512;
// Upper bound for \fs, in half points: \fs5000 is stored as 3276, a 1638-point font.
constexpr int MaxFontSizeHalfPoints = 3276;

// Where the bytes and words of the current group go; nested groups inherit it, and Skip drops
// everything until the group closes.
enum class Destination { Text, FontTable, ColourTable, Picture, FieldInstruction, Skip };

// Character properties of one group, copied into each nested group and restored when that group is
// popped.
struct CharState
{
    int font = -1;          // RTF font number, -1: the default font
    // \fs counts half points, so 24 is a 12-point default.
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    // Set by \v: hidden text is dropped from the body, and a picture in a hidden group is not
    // inserted.
    bool hidden = false;
    int colour = -1;        // RTF colour index, -1 auto
    // RTF colour index of the background, -1 for none; ourColour turns any index outside the table
    // into 0.
    int background = -1;
};

// Paragraph settings of a group, written to a block when \par ends it or when the document ends.
struct ParaState
{
    Qt::Alignment alignment = Qt::AlignLeft;
    // In twips; applyParagraphFormat bounds and converts them.
    int left = 0; // twips
    int right = 0;
    int first = 0;
};

// Everything one group saves and its closing brace restores.
struct GroupState
{
    Destination destination = Destination::Text;
    Destination uprParent = Destination::Skip; // where \ud inside \upr leads
    bool inUpr = false;
    CharState chr;
    ParaState para;
    int unicodeSkip = 1;
    bool barcodeField = false; // a field whose instruction is a barcode: its result is not read
};

// One object per read. It holds a reference to the input, so the bytes must outlive it, and run
// may be called only once because it moves the text out.
class Reader
{
public:
    // m_text is declared before m_cursor, so the document exists when the cursor is built on it.
    explicit Reader(const QByteArray &bytes) : m_in(bytes), m_cursor(&m_text.document()) {}

    // Leading blanks and line ends are allowed, but then the text must begin with "{\rtf": "
    // {\rtf1 ..." is read, while "x{\rtf1" throws.
    RichText run()
    {
        qsizetype start = 0;
        while (start < m_in.size() && (m_in[start] == ' ' || m_in[start] == '\r' || m_in[start] == '\n'
                                       || m_in[start] == '\t'))
            ++start;
        if (m_in.mid(start, 5) != "{\\rtf")
            throw QuillaneError(QStringLiteral("The text is not in Rich Text Format."));
        m_pos = start;
        // One edit for the whole text: the document settles (signals, cursor positions)
        // once at the end instead of after every insertion.
        m_cursor.beginEditBlock();
        parse();
        finish();
        m_cursor.endEditBlock();
        return std::move(m_text);
    }

private:
    GroupState &currentGroup() { return m_stack.back(); }

    // The main loop over the input; it returns at the brace that closes the outermost group and
    // never recurses.
    void parse()
    {
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            if (c == '{') {
                flushBytes();
                m_skipChars = 0;
                // From MaxGroupDepth on, a "{" only adds to m_excessDepth; the matching "}" takes
                // it off before any kept group is popped, so deeper content lands in the innermost
                // kept group.
                if (int(m_stack.size()) >= MaxGroupDepth)
                    ++m_excessDepth;
                else
                    m_stack.push_back(m_stack.empty() ? GroupState() : currentGroup());
            } else if (c == '}') {
                flushBytes();
                m_skipChars = 0;
                if (m_excessDepth > 0) {
                    --m_excessDepth;
                    continue;
                }
                endGroup();
                if (m_stack.empty())
                    return; // the document's closing brace: whatever follows is not ours
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                // line ends in RTF are not text
            } else if (m_stack.empty()) {
                // bytes before the first group cannot occur after the check in Run
            } else {
                // Any other byte, including a blank, is text of the current destination.
                textByte(static_cast<unsigned char>(c));
            }
        }
        // Input cut short before its closing brace still gets its last bytes decoded.
        flushBytes();
    }

    // Pops one group and lets the tables, the picture reader and the field reader act on what the
    // closed group was.
    void endGroup()
    {
        if (m_stack.empty())
            return;
        // Copied, because popping the stack ends the life of the reference.
        const GroupState closing = currentGroup();
        m_stack.pop_back();
        // Kept so that finish can still format the last paragraph with the outermost group's
        // settings.
        if (m_stack.empty())
            m_lastState = closing;
        const Destination parent = m_stack.empty() ? Destination::Text : currentGroup().destination;
        // Each font entry may be a group of its own; the argument is true only when the whole
        // table is left.
        if (closing.destination == Destination::FontTable)
            m_tables.fontGroupClosed(parent != Destination::FontTable);
        if (closing.destination == Destination::ColourTable && parent != Destination::ColourTable)
            m_tables.colourTableClosed();
        // A picture group that closes the outermost group has no text left to go into.
        if (closing.destination == Destination::Picture && parent == Destination::Text && !closing.chr.hidden
            && !m_stack.empty())
            finishPicture();
        // A field that closes the outermost group, like a picture, has no text to go into.
        if (closing.destination == Destination::FieldInstruction && parent == Destination::Text) {
            // When the field reader reports a barcode instruction, the enclosing \field group is
            // marked; its \fldrslt group inherits the mark and puts the barcode in place of the
            // result.
            if (m_fields.finishInstruction(m_stack.empty() || currentGroup().chr.hidden) && !m_stack.empty())
                currentGroup().barcodeField = true;
        } else if (closing.barcodeField && !m_stack.empty()) {
            insertBarcode(); // a barcode field without a result
        }
    }

    // Parses a word of up to 32 letters, an optional "-" and digits, and eats one space as the
    // delimiter. Example: "\li-360 x" gives li with -360, and the text goes on at "x".
    void controlWord()
    {
        // A backslash at the very end of the input is dropped.
        if (m_pos >= m_in.size())
            return;
        const char first = m_in[m_pos];
        if (!isLetter(first)) {
            ++m_pos;
            controlSymbol(first);
            return;
        }
        const qsizetype nameStart = m_pos;
        // Letters after the 32nd end the name and are read by parse as text.
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]) && m_pos - nameStart < 32)
            ++m_pos;
        const std::string_view name(m_in.constData() + nameStart, std::size_t(m_pos - nameStart));
        bool hasParameter = false;
        long long parameter = 0;
        bool negative = false;
        // A "-" counts only when a digit follows it; otherwise it is left for parse.
        if (m_pos < m_in.size() && m_in[m_pos] == '-' && m_pos + 1 < m_in.size() && isDigit(m_in[m_pos + 1])) {
            negative = true;
            ++m_pos;
        }
        int digits = 0;
        while (m_pos < m_in.size() && isDigit(m_in[m_pos])) {
            // Digits after the tenth are consumed but ignored: "\bin999999999999" is read as
            // 9999999999 and then bounded to 2147483647.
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
        dispatch(name, hasParameter, int(parameter));
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    // Handles a backslash followed by something other than a letter.
    void controlSymbol(char symbol)
    {
        if (m_stack.empty())
            return;
        switch (symbol) {
        // \'hh takes up to two hex digits: "\'e9" gives the byte 0xE9, decoded later with the
        // font's code page; "\'4" gives 4, and no digit at all gives nothing.
        case '\'': {
            int value = 0;
            int count = 0;
            while (count < 2 && m_pos < m_in.size() && RtfPictureReader::hexValue(m_in[m_pos]) >= 0) {
                value = value * 16 + RtfPictureReader::hexValue(m_in[m_pos]);
                ++m_pos;
                ++count;
            }
            if (count > 0)
                textByte(static_cast<unsigned char>(value));
            return;
        }
        case '\\':
        case '{':
        case '}':
            textByte(static_cast<unsigned char>(symbol));
            return;
        // Marks the next control word as ignorable: if it is unknown, its group is skipped.
        case '*':
            m_ignorableNext = true;
            return;
        // A backslash before a line end is a paragraph break, like \par.
        case '\r':
        case '\n':
            dispatch("par", false, 0);
            return;
        case '~': appendCharacter(QChar::Nbsp); return;
        case '-': appendCharacter(QChar(0x00AD)); return;
        case '_': appendCharacter(QChar(0x2011)); return;
        case '|':
        case ':':
        // Other symbols, "\|" and "\:" among them, make nothing but still use up one fallback
        // character.
        default:
            if (consumeSkip())
                return;
            return;
        }
    }

    // Counts a character against the fallback of the last \uN; true when it is skipped.
    bool consumeSkip()
    {
        if (m_skipChars > 0) {
            --m_skipChars;
            return true;
        }
        return false;
    }

    // Flushes pending text, consumes the \* mark, and then acts on the keyword. Words that change
    // the destination come first and work even in skipped groups; the rest count only where the
    // destination reads them.
    void dispatch(std::string_view name, bool hasParameter, int parameter)
    {
        if (m_stack.empty())
            return;
        flushBytes();
        const bool ignorable = m_ignorableNext;
        m_ignorableNext = false;
        const Keyword *keyword = find(name);
        if (m_skipChars > 0 && (keyword == nullptr || keyword->action != Action::Bin)) {
            --m_skipChars;
            return;
        }
        GroupState &state = currentGroup();
        if (keyword == nullptr) {
            // Without \*, an unknown word is simply ignored and the group stays as it was.
            if (ignorable)
                state.destination = Destination::Skip;
            return;
        }
        // A symbol word (\bullet, \emdash, ...) stands for its own character; a number
        // after it is no character code.
        const int p = hasParameter && keyword->action != Action::Character ? parameter : keyword->defaultParameter;
        switch (keyword->action) {
        // The next p bytes are raw data, not RTF; they become picture data in a picture group and
        // are stepped over anywhere else.
        case Action::Bin:
            flushBytes();
            if (p > 0) {
                // Bounded by what is left of the input, whatever the number says.
                const qsizetype length = qMin<qsizetype>(m_in.size() - m_pos, p);
                if (state.destination == Destination::Picture)
                    m_picture.appendBinary(m_in.mid(m_pos, length));
                m_pos += length;
            }
            return;
        // The group and everything nested in it is skipped.
        case Action::SkipDestination:
            flushBytes();
            state.destination = Destination::Skip;
            return;
        case Action::Upr:
            flushBytes();
            state.uprParent = state.destination;
            state.inUpr = true;
            state.destination = Destination::Skip;
            return;
        case Action::Ud:
            if (state.inUpr)
                state.destination = state.uprParent;
            return;
        case Action::FontTable:
            flushBytes();
            state.destination = Destination::FontTable;
            return;
        case Action::ColourTable:
            flushBytes();
            state.destination = Destination::ColourTable;
            m_tables.beginColourTable();
            return;
        // These make nothing, whatever the destination.
        case Action::Rtf:
        case Action::Ignore:
            return;
        default:
            break;
        }
        // From here on, a word in a skipped group has no effect.
        if (state.destination == Destination::Skip)
            return;
        if (keyword->action == Action::Picture) {
            // A picture of the text; pictures anywhere else (inside a picture, the tables)
            // are not.
            if (state.destination == Destination::Text) {
                state.destination = Destination::Picture;
                m_picture.begin();
            } else {
                state.destination = Destination::Skip;
            }
            return;
        }
        // Only an instruction directly in the text is read; any other goes to Skip. The field
        // reader is started in both cases.
        if (keyword->action == Action::FieldInstruction) {
            state.destination = state.destination == Destination::Text ? Destination::FieldInstruction
                                                                        : Destination::Skip;
            m_fields.beginInstruction();
            return;
        }
        if (keyword->action == Action::FieldResult) {
            // A barcode stands in place of its result, the picture other readers show.
            if (state.barcodeField) {
                insertBarcode();
                state.destination = Destination::Skip;
            }
            return;
        }
        // Picture words (kind, goal size, scale) go to the picture reader.
        if (state.destination == Destination::Picture) {
            m_picture.word(keyword->action, p);
            return;
        }
        if (state.destination == Destination::FieldInstruction) {
            if (keyword->action == Action::Unicode) {
                m_fields.append(QChar(char16_t(p < 0 ? p + 65536 : p)));
                m_skipChars = state.unicodeSkip;
            } else if (keyword->action == Action::UnicodeSkip) {
                state.unicodeSkip = qBound(0, p, 16);
            } else {
                m_fields.instructionWord(keyword->action, p);
            }
            return;
        }
        if (state.destination == Destination::FontTable) {
            if (keyword->action == Action::Font) {
                m_tables.beginFont(p);
            } else if (keyword->action == Action::FontCharset) {
                m_tables.setCharset(p);
            } else if (keyword->action == Action::Unicode) {
                // a face name outside the code page, as our own writer stores it
                m_tables.addNameCharacter(char16_t(p < 0 ? p + 65536 : p));
                m_skipChars = state.unicodeSkip;
            } else if (keyword->action == Action::UnicodeSkip) {
                state.unicodeSkip = qBound(0, p, 16);
            }
            return;
        }
        // Only the components are read here; a ";" arriving through textByte closes each entry.
        if (state.destination == Destination::ColourTable) {
            if (keyword->action == Action::Red)
                m_tables.setRed(p);
            else if (keyword->action == Action::Green)
                m_tables.setGreen(p);
            else if (keyword->action == Action::Blue)
                m_tables.setBlue(p);
            return;
        }
        textWord(keyword->action, p, hasParameter);
    }

    // A picture that is not drawn leaves no trace; the text around it stays.
    void finishPicture()
    {
        // The picture reader is asked for its result and cleared; kinds that are not drawn, and
        // damaged pictures, give nothing.
        const std::optional<LabelPicture> picture = m_picture.finish();
        if (!picture)
            return;
        QTextCharFormat format = currentFormat();
        format.merge(LabelPictures::format(*picture));
        startPendingParagraph();
        // Inserted directly, because appendString removes U+FFFC from text.
        m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }

    void insertBarcode()
    {
        // A barcode the field reader does not have leaves nothing behind.
        const std::optional<Barcode> barcode = m_fields.takeBarcode();
        if (!barcode)
            return;
        QTextCharFormat format = currentFormat();
        format.merge(LabelBarcodes::format(*barcode));
        startPendingParagraph();
        m_cursor.insertText(QString(QChar::ObjectReplacementCharacter), format);
    }

    // Character words change the group's CharState; paragraph words change its ParaState; \par,
    // \tab and symbol words add content.
    void textWord(Action action, int p, bool hasParameter)
    {
        GroupState &state = currentGroup();
        CharState &chr = state.chr;
        const CharState before = chr;
        switch (action) {
        case Action::Par:
            flushBytes();
            endParagraph();
            return;
        case Action::Line: appendCharacter(QChar::LineSeparator); return;
        case Action::Tab: appendCharacter(QLatin1Char('\t')); return;
        // Symbol words carry their character as the keyword's default parameter, because dispatch
        // ignores any number after them.
        case Action::Character: appendCharacter(QChar(char16_t(p))); return;
        case Action::Unicode: {
            flushBytes();
            const char16_t unit = char16_t(p < 0 ? p + 65536 : p);
            appendUnicodeUnit(unit);
            // Set after the character, so the fallback that follows it is dropped.
            m_skipChars = state.unicodeSkip;
            return;
        }
        case Action::UnicodeSkip: state.unicodeSkip = qBound(0, p, 16); return;
        case Action::DefaultFont: m_tables.setDefaultFont(p); return;
        case Action::AnsiCodePage:
        case Action::CharacterSet: m_tables.setAnsiCodePage(p); return;
        // \plain resets every character property, the font back to -1, the default font.
        case Action::Plain: chr = CharState(); break;
        case Action::Pard: state.para = ParaState(); return;
        case Action::Font: chr.font = p; break;
        case Action::FontSize:
            // \fs0 and negative sizes leave the size as it was.
            if (p > 0)
                chr.halfPoints = qMin(p, MaxFontSizeHalfPoints);
            break;
        // "\b0" turns bold off; "\b" alone uses the keyword's default parameter.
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
    void textByte(unsigned char byte)
    {
        if (consumeSkip())
            return;
        GroupState &state = currentGroup();
        switch (state.destination) {
        case Destination::Skip:
            return;
        case Destination::FontTable:
            if (byte == ';')
                m_tables.endFontEntry();
            else
                m_tables.addNameByte(char(byte));
            return;
        case Destination::ColourTable:
            if (byte == ';')
                m_tables.endColour();
            return;
        case Destination::Picture:
            m_picture.appendTextByte(char(byte));
            return;
        case Destination::FieldInstruction:
            // Instruction bytes are decoded by the field reader with the code page of the current
            // font.
            m_fields.appendByte(char(byte), m_tables.codePage(state.chr.font));
            return;
        case Destination::Text:
            if (state.chr.hidden)
                return;
            // A run never mixes code pages: bytes already collected under another font's code page
            // are decoded first.
            if (!m_bytes.isEmpty() && m_bytesCodePage != m_tables.codePage(state.chr.font))
                flushBytes();
            m_bytesCodePage = m_tables.codePage(state.chr.font);
            m_bytes += char(byte);
            return;
        }
    }

    // Decodes the collected bytes and inserts the result. codePage gives 0 for a symbol font, and
    // Latin-1 then keeps each byte code as its character.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QByteArray bytes = m_bytes;
        m_bytes.clear();
        if (m_bytesCodePage == 0)
            appendString(QString::fromLatin1(bytes));
        else
            appendString(CharsetCodec::decode(bytes, m_bytesCodePage));
    }

    void appendUnicodeUnit(char16_t unit)
    {
        if (QChar::isHighSurrogate(unit)) {
            if (m_highSurrogate != 0) {
                m_highSurrogate = 0;
                appendString(QString(QChar::ReplacementCharacter));
            }
            m_highSurrogate = unit;
            return;
        }
        if (QChar::isLowSurrogate(unit)) {
            if (m_highSurrogate != 0) {
                const QChar pair[2] = {QChar(m_highSurrogate), QChar(unit)};
                m_highSurrogate = 0;
                appendString(QString(pair, 2), true);
            } else {
                appendString(QString(QChar::ReplacementCharacter));
            }
            return;
        }
        if (currentGroup().chr.hidden)
            return;
        // A symbol font's characters written as private-use code points are its byte codes.
        if (m_tables.isSymbolFont(currentGroup().chr.font) && unit >= 0xF020 && unit <= 0xF0FF)
            unit = char16_t(unit & 0xFF);
        appendString(QString(QChar(unit)));
    }

    void appendCharacter(QChar character)
    {
        if (consumeSkip())
            return;
        if (currentGroup().destination == Destination::FieldInstruction) {
            m_fields.append(character);
            return;
        }
        if (currentGroup().destination != Destination::Text || currentGroup().chr.hidden)
            return;
        flushBytes();
        appendString(QString(character));
    }

    // Control characters are not text (a tab is \tab, a line \line), and the document's
    // own frame and object marks must not come from a file: a damaged or cut document
    // could otherwise carry the zero bytes after it, or marks that upset the layout, into
    // the label, and they would be lost again on the next save.
    static bool isTextCharacter(char16_t c)
    {
        // A NUL or CR reached through \'00 or \'0d is dropped here.
        if (c < 0x20)
            return c == u'\t';
        return c != 0x7F && c != 0xFDD0 && c != 0xFDD1 && c != QChar::ObjectReplacementCharacter;
    }

    // The single way text reaches the body; keepSurrogate is set only for a completed surrogate
    // pair.
    void appendString(const QString &text, bool keepSurrogate = false)
    {
        // The nested call cannot recurse again, because the held surrogate is cleared first.
        if (!keepSurrogate && m_highSurrogate != 0) {
            m_highSurrogate = 0;
            appendString(QString(QChar::ReplacementCharacter));
        }
        if (text.isEmpty() || m_stack.empty() || currentGroup().destination != Destination::Text || currentGroup().chr.hidden)
            return;
        QString kept;
        kept.reserve(text.size());
        for (const QChar c : text) {
            if (isTextCharacter(c.unicode()))
                kept.append(c);
        }
        if (kept.isEmpty())
            return;
        // The block left pending by \par is opened only now, so nothing visible after a final \par
        // adds no empty paragraph.
        startPendingParagraph();
        m_cursor.insertText(kept, currentFormat());
    }

    void startPendingParagraph()
    {
        if (m_paragraphPending) {
            m_cursor.insertBlock();
            m_paragraphPending = false;
        }
    }

    // The character format is set on the block too, so an empty paragraph keeps the size and font
    // of its surroundings.
    void endParagraph()
    {
        startPendingParagraph();
        applyParagraphFormat();
        m_cursor.setBlockCharFormat(currentFormat());
        m_paragraphPending = true;
        m_anyParagraphEnded = true;
    }

    // RTF measures in twips, 1440 to the inch: \li720 becomes LayoutDpi / 2 units. Margins are
    // bounded to 0..31680 twips and the first-line indent to ±31680.
    void applyParagraphFormat()
    {
        const ParaState &para = currentGroup().para;
        QTextBlockFormat format;
        format.setAlignment(para.alignment);
        const qreal unitsPerTwip = RichText::LayoutDpi / 1440.0;
        format.setLeftMargin(qBound(0, para.left, 31680) * unitsPerTwip);
        format.setRightMargin(qBound(0, para.right, 31680) * unitsPerTwip);
        format.setTextIndent(qBound(-31680, para.first, 31680) * unitsPerTwip);
        m_cursor.setBlockFormat(format);
    }

    QTextCharFormat currentFormat()
    {
        const CharState &chr = currentGroup().chr;
        CharAttributes attributes;
        attributes.fontNumber = m_tables.ourFont(chr.font);
        attributes.textColor = m_tables.ourColour(chr.colour);
        attributes.backgroundColor = m_tables.ourColour(chr.background);
        attributes.styles = (chr.bold ? CharAttributes::Bold : 0) | (chr.italic ? CharAttributes::Italic : 0)
            | (chr.underline ? CharAttributes::Underline : 0) | (chr.strike ? CharAttributes::StrikeOut : 0);
        // The attributes hold a whole point size; setFontPointSize below then gives the exact one,
        // so \fs23 is stored as 11.5 points.
        attributes.pointSize = qMax(1, chr.halfPoints / 2);
        // Runs and paragraph ends mostly repeat the last format. The text's tables only
        // grow, so the same numbers always make the same format.
        if (m_formatValid && attributes == m_formatAttributes && chr.halfPoints == m_formatHalfPoints)
            return m_format;
        // The cache also compares halfPoints, because the whole-point attributes cannot tell \fs22
        // from \fs23.
        m_format = m_text.charFormat(attributes);
        m_format.setFontPointSize(qMax(1, chr.halfPoints) / 2.0);
        m_formatAttributes = attributes;
        m_formatHalfPoints = chr.halfPoints;
        m_formatValid = true;
        return m_format;
    }

    // Called after parse. It flushes what is left, turns a held high surrogate into U+FFFD, and
    // formats the last paragraph.
    void finish()
    {
        flushBytes();
        if (m_highSurrogate != 0 && !m_stack.empty()) {
            m_highSurrogate = 0;
            appendString(QString(QChar::ReplacementCharacter));
        }
        // After the document's closing brace the stack is empty; the state of the outermost group
        // is pushed back so that currentGroup still works.
        if (m_stack.empty())
            m_stack.push_back(m_lastState);
        // The last paragraph takes the paragraph settings in force at the end unless a
        // final \par already gave them; that \par does not open an empty paragraph.
        if (!m_paragraphPending)
            applyParagraphFormat();
    }

    const QByteArray &m_in;
    qsizetype m_pos = 0;
    RichText m_text;
    QTextCursor m_cursor;
    std::vector<GroupState> m_stack;
    GroupState m_lastState;
    // Number of "{" met beyond MaxGroupDepth and not yet closed.
    int m_excessDepth = 0;
    // Set by "\*" and consumed by the next control word.
    bool m_ignorableNext = false;
    int m_skipChars = 0;
    // The high half of a surrogate pair waiting for its low half; 0 when there is none.
    char16_t m_highSurrogate = 0;

    QByteArray m_bytes;
    // The code page of the bytes in m_bytes; textByte sets it for each byte it adds.
    int m_bytesCodePage = 1252;
    RtfTables m_tables{m_text};
    RtfPictureReader m_picture;
    RtfFieldReader m_fields;

    // True after \par until the next visible content opens the new block.
    bool m_paragraphPending = false;
    bool m_anyParagraphEnded = false;

    // The last format built and the numbers it came from; currentFormat reuses it while those
    // numbers stay the same.
    QTextCharFormat m_format;
    CharAttributes m_formatAttributes;
    int m_formatHalfPoints = 0;
    bool m_formatValid = false;
};

} // namespace

namespace RtfReader {

// A new Reader for each call, since a Reader can be run only once.
RichText read(const QByteArray &bytes)
{
    Reader reader(bytes);
    return reader.run();
}

} // namespace RtfReader
