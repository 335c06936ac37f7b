#include "richtext/CellPainter.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <cmath>

#include "richtext/LabelBarcode.h"
#include "richtext/RichText.h"

namespace {

// A line ending within this fraction of a device pixel below the limit still fits:
// scaling from layout units must not turn an exact fit into a miss.
constexpr qreal Tolerance = 1e-6;

qreal layoutWidth(int widthPx, qreal devicePixelsPerInch)
{
    return qMax<qreal>(1.0, widthPx * RichText::LayoutDpi / devicePixelsPerInch);
}

} // namespace

namespace CellPainter {

int paint(QPainter &painter, const RichText &text, int left, int top, int width,
          int heightLimit, qreal devicePixelsPerInch, int paintOptions)
{
    if (devicePixelsPerInch <= 0)
        return 0;
    const qreal scale = devicePixelsPerInch / RichText::LayoutDpi;
    text.layOut(layoutWidth(width, devicePixelsPerInch));
    const QTextDocument &document = text.document();
    QAbstractTextDocumentLayout *layout = document.documentLayout();

    // Find the last line that fits; the first line always counts as fitting.
    int lineNumber = 0;
    int firstNotPainted = 0;
    qreal paintedBottom = 0;
    for (QTextBlock block = document.begin(); block.isValid() && firstNotPainted == 0;
         block = block.next()) {
        const QTextLayout *blockLayout = block.layout();
        if (blockLayout == nullptr)
            continue;
        const qreal blockTop = layout->blockBoundingRect(block).top();
        for (int i = 0; i < blockLayout->lineCount(); ++i, ++lineNumber) {
            const QTextLine line = blockLayout->lineAt(i);
            const qreal bottom = blockTop + line.y() + line.height();
            if (lineNumber > 0 && bottom * scale > heightLimit + Tolerance) {
                firstNotPainted = lineNumber;
                break;
            }
            paintedBottom = bottom;
        }
    }

    painter.save();
    if (paintOptions == ScreenPicture)
        painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(left, top);
    painter.scale(scale, scale);
    QAbstractTextDocumentLayout::PaintContext context;
    context.cursorPosition = -1;
    context.palette.setColor(QPalette::Text, Qt::black);
    // A line whose top lies below the clip's bottom is not drawn; lines above it are drawn
    // whole, so nothing is cut inside a painted line.
    const qreal clipBottom = firstNotPainted == 0 ? paintedBottom + 1e6 : paintedBottom - 0.5;
    context.clip = QRectF(-1e6, -1e6, 2e6 + document.textWidth(), clipBottom + 1e6);
    // Objects that show only on the screen (a barcode's placeholder) learn where they go.
    // Screen paints leave the document as it is.
    QTextDocument *target = paintOptions == PrinterOutput ? layout->document() : nullptr;
    if (target != nullptr)
        target->setProperty(LabelBarcodes::PrinterOutputProperty, true);
    const auto unmark = qScopeGuard([target] {
        if (target != nullptr)
            target->setProperty(LabelBarcodes::PrinterOutputProperty, QVariant());
    });
    layout->draw(&painter, context);
    painter.restore();
    return firstNotPainted;
}

int formattedHeight(const RichText &text, int widthPx, qreal devicePixelsPerInch)
{
    if (devicePixelsPerInch <= 0)
        return 0;
    const qreal bottom = text.layOut(layoutWidth(widthPx, devicePixelsPerInch));
    return int(std::ceil(bottom * devicePixelsPerInch / RichText::LayoutDpi - Tolerance));
}

int lineCount(const RichText &text, int widthPx, qreal devicePixelsPerInch)
{
    if (devicePixelsPerInch <= 0)
        return 0;
    text.layOut(layoutWidth(widthPx, devicePixelsPerInch));
    int count = 0;
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
        if (block.layout() != nullptr)
            count += block.layout()->lineCount();
    }
    return count;
}

} // namespace CellPainter
