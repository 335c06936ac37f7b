#include "richtext/LabelBarcodeHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include "barcode/BarcodePainter.h"
#include "richtext/BarcodePlaceholder.h"
#include "richtext/LabelBarcode.h"
#include "richtext/RichText.h"

LabelBarcodeHandler &LabelBarcodeHandler::instance()
{
    // Documents only keep a pointer to it: it stays for the whole run.
    static LabelBarcodeHandler *handler = new LabelBarcodeHandler;
    return *handler;
}

QSizeF LabelBarcodeHandler::intrinsicSize(QTextDocument *document, int, const QTextFormat &format)
{
    const std::optional<Barcode> barcode = LabelBarcodes::fromFormat(format);
    if (!barcode)
        return QSizeF();
    // A barcode whose data do not fit keeps its place, so that the label's lines stay where
    // they will be once the data are right.
    const QSize twips = LabelBarcodes::displaySizeTwips(*barcode);
    // Label documents are laid out on a device of RichText::LayoutDpi.
    qreal dpi = RichText::LayoutDpi;
    if (document != nullptr && document->documentLayout() != nullptr) {
        if (const QPaintDevice *device = document->documentLayout()->paintDevice())
            dpi = device->logicalDpiY();
    }
    return QSizeF(twips.width() * dpi / 1440.0, twips.height() * dpi / 1440.0);
}

void LabelBarcodeHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int,
                                     const QTextFormat &format)
{
    const std::optional<Barcode> barcode = LabelBarcodes::fromFormat(format);
    if (!barcode || painter == nullptr)
        return;
    const bool printing = document != nullptr && document->property(LabelBarcodes::PrinterOutputProperty).toBool();
    if (LabelBarcodes::isPlaceholder(*barcode)) {
        // On paper the space stays blank: a box with a warning would be printed on every label.
        if (!printing)
            paintBarcodePlaceholder(*painter, rect, *barcode);
        return;
    }
    // Paper gets whole modules; a screen, at whatever zoom, the barcode in its place.
    if (const std::optional<BarcodeDrawing> drawing = LabelBarcodes::drawing(*barcode))
        paintBarcode(*painter, *drawing, rect, barcode->rotation, Qt::black,
                     printing ? BarcodeFit::WholeModules : BarcodeFit::FillTarget);
}
