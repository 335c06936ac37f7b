/*
 * Writes a Barcode as a DISPLAYBARCODE field instruction and reads one back. instruction quotes
 * the data and converts height and module width to the field's units. parse tokenises the text,
 * checks the field name, data and kind, then walks the switches, reading each value through
 * number. Escaping in quoted and unescaping in tokenise undo each other, so data holding quotes,
 * backslashes or spaces come back unchanged.
 */
#include "richtext/BarcodeField.h"

#include <QStringList>

#include <cmath>

namespace {

const QLatin1StringView FieldName("DISPLAYBARCODE");

// Lengths the field holds: up to 22 inches, the largest size of anything on a label.
constexpr int MaxHeightTwips = 31680;
constexpr int MinScalePercent = 10;
constexpr int MaxScalePercent = 1000;

// A word of the instruction; a quoted word never counts as a switch or a number.
struct Token
{
    QString text;
    bool quoted = false;
};

// Words separated by spaces; a quoted word may hold spaces and escaped quotes.
std::optional<QList<Token>> tokenise(const QString &instruction)
{
    QList<Token> tokens;
    qsizetype at = 0;
    const qsizetype size = instruction.size();
    while (at < size) {
        if (instruction[at].isSpace()) {
            ++at;
            continue;
        }
        Token token;
        if (instruction[at] == QLatin1Char('"')) {
            token.quoted = true;
            ++at;
            bool closed = false;
            while (at < size) {
                const QChar c = instruction[at++];
                if (c == QLatin1Char('\\') && at < size
                    && (instruction[at] == QLatin1Char('"') || instruction[at] == QLatin1Char('\\'))) {
                    token.text += instruction[at++];
                } else if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                } else {
                    token.text += c;
                }
            }
            // An unterminated quote makes the whole instruction unreadable, rather than taking the
            // rest as data.
            if (!closed)
                return std::nullopt;
        } else {
            // Unquoted words run to the next space; any quotes inside them are kept as text.
            while (at < size && !instruction[at].isSpace())
                token.text += instruction[at++];
        }
        tokens.append(token);
    }
    return tokens;
}

// Returns nothing when the token is missing, quoted, not an integer or outside low to high, so a
// switch at the end without its value fails the parse.
std::optional<int> number(const QList<Token> &tokens, qsizetype at, int low, int high)
{
    if (at >= tokens.size() || tokens[at].quoted)
        return std::nullopt;
    bool ok = false;
    const int value = tokens[at].text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

bool isSwitch(const Token &token)
{
    // A lone backslash is not a switch.
    return !token.quoted && token.text.size() >= 2 && token.text[0] == QLatin1Char('\\');
}

QString quoted(const QString &data)
{
    QString text = QStringLiteral("\"");
    for (const QChar c : data) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            text += QLatin1Char('\\');
        text += c;
    }
    return text + QLatin1Char('"');
}

} // namespace

namespace BarcodeField {

QString instruction(const Barcode &barcode)
{
    const BarcodeKindInfo &info = barcodeKindInfo(barcode.kind);
    QString text = FieldName + QLatin1Char(' ') + quoted(barcode.data) + QLatin1Char(' ')
                   + QLatin1StringView(info.keyword);
    // The height is written as height x 1.44 twips, clamped to 1 to MaxHeightTwips: 500 gives 720.
    if (barcode.height > 0)
        text += QStringLiteral(" \\h ") + QString::number(qBound(1L, std::lround(barcode.height * 1.44), long(MaxHeightTwips)));
    // The module width is written as a percentage of the kind's default, clamped to 10 to 1000.
    // With a default of 3, a width of 6 gives 200, and a width of 40 gives 1333, which is written
    // as 1000.
    if (barcode.moduleWidth > 0)
        text += QStringLiteral(" \\s ") + QString::number(qBound(long(MinScalePercent), std::lround(barcode.moduleWidth * 100.0 / info.moduleWidth),
                                                            long(MaxScalePercent)));
    if (barcode.showText)
        text += QStringLiteral(" \\t");
    // The switch holds quarter turns, the degrees divided by 90; an upright barcode omits it.
    if (barcode.rotation != BarcodeRotation::Upright)
        text += QStringLiteral(" \\r ") + QString::number(rotationDegrees(barcode.rotation) / 90);
    return text;
}

std::optional<Barcode> parse(const QString &instruction)
{
    // The length cap bounds the tokenising work before any token is built.
    if (instruction.size() > MaxInstructionLength)
        return std::nullopt;
    const std::optional<QList<Token>> tokens = tokenise(instruction);
    if (!tokens || tokens->size() < 3 || (*tokens)[0].quoted
        || (*tokens)[0].text.compare(FieldName, Qt::CaseInsensitive) != 0 || isSwitch((*tokens)[1]))
        return std::nullopt;
    const std::optional<BarcodeKind> kind = barcodeKindFromKeyword((*tokens)[2].text);
    // Unquoted data are accepted; empty data, as in "", are not.
    if (!kind || (*tokens)[1].text.isEmpty())
        return std::nullopt;
    Barcode barcode;
    barcode.kind = *kind;
    barcode.data = (*tokens)[1].text;
    // Set here because \t is the only way to turn it on; height and module width keep Barcode's
    // own defaults unless their switches appear.
    barcode.showText = false;
    const int defaultModuleWidth = barcodeKindInfo(*kind).moduleWidth;
    for (qsizetype at = 3; at < tokens->size(); ++at) {
        const Token &token = (*tokens)[at];
        if (!isSwitch(token))
            return std::nullopt;
        // Switch names are compared without regard to case, like the field name; a repeated switch
        // overwrites the earlier value.
        const QString name = token.text.mid(1).toLower();
        if (name == QLatin1StringView("h")) {
            const std::optional<int> twips = number(*tokens, ++at, 1, MaxHeightTwips);
            if (!twips)
                return std::nullopt;
            // The reverse of instruction's conversion: 720 twips gives 500.
            barcode.height = int(std::lround(*twips / 1.44));
        } else if (name == QLatin1StringView("s")) {
            const std::optional<int> percent = number(*tokens, ++at, MinScalePercent, MaxScalePercent);
            if (!percent)
                return std::nullopt;
            // 200 percent of a default of 3 gives 6; a result that rounds to 0 becomes 1.
            barcode.moduleWidth = qMax(1, int(std::lround(*percent * defaultModuleWidth / 100.0)));
        } else if (name == QLatin1StringView("t")) {
            barcode.showText = true;
        } else if (name == QLatin1StringView("r")) {
            const std::optional<int> turns = number(*tokens, ++at, 0, 3);
            if (!turns)
                return std::nullopt;
            barcode.rotation = *rotationFromDegrees(*turns * 90);
        } else if (at + 1 < tokens->size() && !isSwitch((*tokens)[at + 1])) {
            // A switch of another program (colours, error correction, ...) and its value.
            ++at;
        }
    }
    return barcode;
}

} // namespace BarcodeField
