#pragma once

#include <QObject>
#include <QTextObjectInterface>

// Lays out and paints the barcode characters of label documents: each as large as the
// barcode on paper, its bars on the device's pixels.
class LabelBarcodeHandler final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
    Q_DISABLE_COPY_MOVE(LabelBarcodeHandler)

public:
    // The one handler every document shares.
    static LabelBarcodeHandler &instance();

    QSizeF intrinsicSize(QTextDocument *document, int positionInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int positionInDocument,
                    const QTextFormat &format) override;

private:
    LabelBarcodeHandler() = default;
};
