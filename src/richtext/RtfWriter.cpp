#include "richtext/RtfWriter.h"

#include <QTextBlock>
#include <QTextDocument>

#include "richtext/BarcodeField.h"
#include "richtext/CharsetCodec.h"
#include "richtext/LabelBarcode.h"
#include "richtext/LabelPicture.h"
#include "richtext/RichText.h"

namespace {

constexpr qreal TwipsPerUnit = 1440.0 / RichText::LayoutDpi;

void appendHex(QByteArray &out, int byte)
{
    static const char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[(byte >> 4) & 0xF];
    out += digits[byte & 0xF];
}

void appendUnicode(QByteArray &out, char16_t unit)
{
    // RTF parameters are signed 16-bit: units above 32767 are written negative.
    const int value = unit > 32767 ? int(unit) - 65536 : int(unit);
    out += "\\u" + QByteArray::number(value) + '?';
}

// Text of a run: 7-bit ASCII as it is, RTF specials escaped, other characters as
// Windows-1252 bytes where that code page holds them, else as \uN with "?" for readers
// that do not know \u. In a symbol font the characters up to 0xFF are the font's byte
// codes and any other is written as \uN. A face name in the font table takes no control
// words or symbols (\tab, \~, ...): readers take only its characters.
void appendText(QByteArray &out, const QString &text, bool symbolFont, bool faceName = false)
{
    for (const QChar qc : text) {
        const char16_t c = qc.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (faceName && (c == QChar::LineSeparator || c == 0x2011)) {
            appendUnicode(out, c);
        } else if (faceName && (c == QChar::Nbsp || c == 0x00AD)) {
            appendHex(out, c);
        } else if (faceName && c < 0x20) {
            // no control character is part of a face name
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c == QChar::LineSeparator) {
            out += "\\line ";
        } else if (c == QChar::Nbsp) {
            out += "\\~";
        } else if (c == 0x00AD) {
            out += "\\-";
        } else if (c == 0x2011) {
            out += "\\_";
        } else if (symbolFont && c >= 0x20 && c <= 0xFF && c != 0x7F) {
            if (c < 0x80)
                out += char(c);
            else
                appendHex(out, c);
        } else if (symbolFont && c >= 0xF020 && c <= 0xF0FF) {
            appendHex(out, c & 0xFF);
        } else if (c >= 0x20 && c < 0x7F) {
            out += char(c);
        } else if (c < 0x20 || c == 0x7F) {
            // other control characters are not text
        } else if (const int byte = symbolFont ? -1 : CharsetCodec::encodeWindows1252(c); byte >= 0) {
            appendHex(out, byte);
        } else {
            appendUnicode(out, c);
        }
    }
}

QByteArray formatWords(const RichText &text, const QTextCharFormat &format)
{
    const CharAttributes attributes = text.attributes(format);
    QByteArray words = "\\plain\\f" + QByteArray::number(attributes.fontNumber);
    const qreal points = format.fontPointSize() > 0 ? format.fontPointSize() : 10.0;
    words += "\\fs" + QByteArray::number(qRound(points * 2));
    if (attributes.styles & CharAttributes::Bold)
        words += "\\b";
    if (attributes.styles & CharAttributes::Italic)
        words += "\\i";
    if (attributes.styles & CharAttributes::Underline)
        words += "\\ul";
    if (attributes.styles & CharAttributes::StrikeOut)
        words += "\\strike";
    if (attributes.textColor > 0)
        words += "\\cf" + QByteArray::number(attributes.textColor);
    if (attributes.backgroundColor > 0)
        words += "\\cb" + QByteArray::number(attributes.backgroundColor);
    words += ' ';
    return words;
}

QByteArray paragraphWords(const QTextBlockFormat &format)
{
    QByteArray words = "\\pard";
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment == Qt::AlignHCenter)
        words += "\\qc";
    else if (alignment == Qt::AlignRight)
        words += "\\qr";
    else if (alignment == Qt::AlignJustify)
        words += "\\qj";
    auto twips = [](qreal units) { return qRound(units * TwipsPerUnit); };
    if (const int left = twips(format.leftMargin()); left != 0)
        words += "\\li" + QByteArray::number(left);
    if (const int right = twips(format.rightMargin()); right != 0)
        words += "\\ri" + QByteArray::number(right);
    if (const int first = twips(format.textIndent()); first != 0)
        words += "\\fi" + QByteArray::number(first);
    return words;
}

// A picture as Word and LibreOffice write it: its kind, its size in pixels, its display
// size in twips, then its bytes in hex, 128 digits a line.
void appendPicture(QByteArray &out, const LabelPicture &picture)
{
    constexpr qsizetype BytesPerLine = 64;
    out += picture.encoding == LabelPicture::Encoding::Jpeg ? "{\\pict\\jpegblip" : "{\\pict\\pngblip";
    out += "\\picw" + QByteArray::number(picture.pixelSize.width()) + "\\pich"
        + QByteArray::number(picture.pixelSize.height()) + "\\picwgoal" + QByteArray::number(picture.widthTwips)
        + "\\pichgoal" + QByteArray::number(picture.heightTwips) + '\n';
    for (qsizetype at = 0; at < picture.bytes.size(); at += BytesPerLine) {
        out += picture.bytes.mid(at, BytesPerLine).toHex();
        out += '\n';
    }
    out += '}';
}

// A barcode as a field word processors know, its picture as the field's result so that
// readers without barcodes still show it (the data as text when they do not fit the kind,
// as in a model label whose data are merge fields).
void appendBarcode(QByteArray &out, const Barcode &barcode)
{
    out += "{\\field{\\*\\fldinst ";
    // Characters beyond ASCII as \uN: a code page byte would be read back in the charset of
    // the font in force, which need not be the one it was written in.
    for (const QChar c : BarcodeField::instruction(barcode)) {
        const bool keyword = c == QChar::LineSeparator || c == QChar::Nbsp || c.unicode() == 0x00AD || c.unicode() == 0x2011;
        if (c.unicode() >= 0x80 && !keyword)
            appendUnicode(out, c.unicode());
        else
            appendText(out, QString(c), false);
    }
    out += "}{\\fldrslt ";
    if (const std::optional<LabelPicture> picture = LabelBarcodes::picture(barcode))
        appendPicture(out, *picture);
    else
        appendText(out, barcode.data, false);
    out += "}}";
}

} // namespace

namespace RtfWriter {

QByteArray write(const RichText &text)
{
    QByteArray out = "{\\rtf1\\ansi\\deff0\\deftab720\\uc1{\\fonttbl";
    for (int i = 0; i < text.fontCount(); ++i) {
        const bool symbol = text.isSymbolFont(i);
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset" + (symbol ? "2 " : "0 ");
        QString name = text.fontName(i);
        name.remove(QLatin1Char(';'));
        appendText(out, name, false, true);
        out += ";}";
    }
    out += "}\n{\\colortbl";
    for (int i = 0; i < text.colourCount(); ++i) {
        const QColor colour = text.paletteColour(i);
        out += "\\red" + QByteArray::number(colour.red()) + "\\green" + QByteArray::number(colour.green())
            + "\\blue" + QByteArray::number(colour.blue()) + ';';
    }
    out += "}\n";

    const QTextDocument &document = text.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        out += paragraphWords(block.blockFormat());
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            out += formatWords(text, format);
            if (format.objectType() == LabelPictures::ObjectType) {
                // One picture a character: equal pictures side by side share a fragment.
                if (const std::optional<LabelPicture> picture = LabelPictures::fromFormat(format)) {
                    for (qsizetype i = 0; i < fragment.length(); ++i)
                        appendPicture(out, *picture);
                }
            } else if (format.objectType() == LabelBarcodes::ObjectType) {
                if (const std::optional<Barcode> barcode = LabelBarcodes::fromFormat(format)) {
                    for (qsizetype i = 0; i < fragment.length(); ++i)
                        appendBarcode(out, *barcode);
                }
            } else {
                appendText(out, fragment.text(), text.isSymbolFont(text.attributes(format).fontNumber));
            }
            any = true;
        }
        if (!any)
            out += formatWords(text, block.charFormat());
        out += "\\par\n";
    }
    out += '}';
    return out;
}

} // namespace RtfWriter
