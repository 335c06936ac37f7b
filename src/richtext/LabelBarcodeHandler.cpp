#include "richtext/LabelBarcodeHandler.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextDocument>

#include "barcode/BarcodePainter.h"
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
    const std::optional<QSize> twips = LabelBarcodes::sizeTwips(*barcode);
    if (!twips)
        return QSizeF();
    // Label documents are laid out on a device of RichText::LayoutDpi.
    qreal dpi = RichText::LayoutDpi;
    if (document != nullptr && document->documentLayout() != nullptr) {
        if (const QPaintDevice *device = document->documentLayout()->paintDevice())
            dpi = device->logicalDpiY();
    }
    return QSizeF(twips->width() * dpi / 1440.0, twips->height() * dpi / 1440.0);
}

void LabelBarcodeHandler::drawObject(QPainter *painter, const QRectF &rect, QTextDocument *, int,
                                     const QTextFormat &format)
{
    const std::optional<Barcode> barcode = LabelBarcodes::fromFormat(format);
    if (!barcode || painter == nullptr)
        return;
    if (const std::optional<BarcodeDrawing> drawing = LabelBarcodes::drawing(*barcode))
        paintBarcode(*painter, *drawing, rect, barcode->rotation);
}
