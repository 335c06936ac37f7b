#include "barcode/BarcodeEncoder.h"

#include <QByteArray>
#include <QRegularExpression>

#include <zint.h>

#include <limits>
#include <memory>

namespace {

struct SymbolDeleter
{
    void operator()(zint_symbol *symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolPointer = std::unique_ptr<zint_symbol, SymbolDeleter>;

// zint numbers its messages ("Error 451: Invalid character in data (digits and "-" only)");
// the user sees the words.
QString messageText(const char *text)
{
    static const QRegularExpression numberPrefix(QStringLiteral("^(Error|Warning) \\d+: "));
    QString message = QString::fromUtf8(text);
    message.remove(numberPrefix);
    return message;
}

BarcodeDrawing::Text::Alignment textAlignment(int halign)
{
    switch (halign) {
    case 1: return BarcodeDrawing::Text::Alignment::Left;
    case 2: return BarcodeDrawing::Text::Alignment::Right;
    default: return BarcodeDrawing::Text::Alignment::Centre;
    }
}

// The vector output, copied out of zint's lists into our own shapes.
BarcodeDrawing drawingOf(const zint_symbol &symbol)
{
    BarcodeDrawing drawing;
    drawing.symbolWidth = symbol.width;
    drawing.rows = symbol.rows;
    const zint_vector *vector = symbol.vector;
    if (!vector)
        return drawing;
    drawing.size = QSizeF(vector->width, vector->height);
    for (const zint_vector_rect *rect = vector->rectangles; rect; rect = rect->next) {
        // Colours other than the foreground come only with Ultracode, which is not offered;
        // white there is the background.
        if (rect->colour == 8)
            continue;
        drawing.rectangles.emplace_back(rect->x, rect->y, rect->width, rect->height);
    }
    for (const zint_vector_hexagon *hexagon = vector->hexagons; hexagon; hexagon = hexagon->next)
        drawing.hexagons.push_back({QPointF(hexagon->x, hexagon->y), hexagon->diameter, hexagon->rotation});
    for (const zint_vector_circle *circle = vector->circles; circle; circle = circle->next) {
        drawing.circles.push_back(
            {QPointF(circle->x, circle->y), circle->diameter, circle->width, circle->colour != 0});
    }
    for (const zint_vector_string *string = vector->strings; string; string = string->next) {
        if (!string->text || string->length <= 0)
            continue;
        drawing.texts.push_back({QPointF(string->x, string->y), string->fsize, string->width,
                                 textAlignment(string->halign),
                                 QString::fromUtf8(reinterpret_cast<const char *>(string->text),
                                                   string->length)});
    }
    return drawing;
}

// zint takes an Intelligent Mail barcode's tracking code and routing (ZIP) code apart,
// "tracking-zip". Address lists and the postal service's own files give the two as one run
// of 20 to 31 digits, or the ZIP+4 with its own dash ("12345-6789"): those are the same
// barcode. Anything else goes to zint as it is, so that its message names the fault.
QString intelligentMailData(const QString &data)
{
    QString digits = data;
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char(' '));
    constexpr qsizetype TrackingLength = 20;
    if (digits.size() < TrackingLength)
        return data;
    for (const QChar c : std::as_const(digits)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return data;
    }
    if (digits.size() == TrackingLength)
        return digits;
    return digits.left(TrackingLength) + QLatin1Char('-') + digits.mid(TrackingLength);
}

bool hasSquareModules(BarcodeKind kind)
{
    return kind == BarcodeKind::QrCode || kind == BarcodeKind::DataMatrix || kind == BarcodeKind::Pdf417;
}

} // namespace

BarcodeEncoding encodeBarcode(const Barcode &barcode)
{
    BarcodeEncoding encoding;
    SymbolPointer symbol(ZBarcode_Create());
    if (!symbol) {
        encoding.error = QStringLiteral("Insufficient memory");
        return encoding;
    }
    const int moduleWidth = effectiveModuleWidth(barcode);
    symbol->symbology = barcodeKindInfo(barcode.kind).symbology;
    // zint's vector unit is twice the scale; at 0.5 one unit is one module.
    symbol->scale = 0.5F;
    symbol->input_mode = UNICODE_MODE;
    symbol->output_options = BARCODE_QUIET_ZONES | COMPLIANT_HEIGHT;
    symbol->show_hrt = barcode.showText ? 1 : 0;
    if (barcode.height > 0)
        symbol->height = static_cast<float>(barcode.height) / static_cast<float>(moduleWidth);

    const QByteArray data = (barcode.kind == BarcodeKind::IntelligentMail ? intelligentMailData(barcode.data)
                                                                           : barcode.data)
                                .toUtf8();
    if (data.size() > std::numeric_limits<int>::max() / 2) {
        encoding.error = QStringLiteral("Input too long");
        return encoding;
    }
    const int result = ZBarcode_Encode_and_Buffer_Vector(
        symbol.get(), reinterpret_cast<const unsigned char *>(data.constData()),
        static_cast<int>(data.size()), 0);
    if (result >= ZINT_ERROR) {
        encoding.error = messageText(symbol->errtxt);
        if (encoding.error.isEmpty())
            encoding.error = QStringLiteral("The data cannot be encoded");
        return encoding;
    }
    if (result != 0)
        encoding.warning = messageText(symbol->errtxt);
    encoding.drawing = drawingOf(*symbol);
    encoding.drawing.squareModules = hasSquareModules(barcode.kind);
    return encoding;
}

QSizeF barcodeSize(const Barcode &barcode, const BarcodeDrawing &drawing)
{
    const double moduleWidth = effectiveModuleWidth(barcode);
    const QSizeF size = drawing.size * moduleWidth;
    const bool quarterTurn = barcode.rotation == BarcodeRotation::Clockwise90
                             || barcode.rotation == BarcodeRotation::Clockwise270;
    return quarterTurn ? size.transposed() : size;
}
