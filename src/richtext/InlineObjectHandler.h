#pragma once

#include <QObject>
#include <QTextObjectInterface>

// Lays out and paints the picture and barcode characters of label documents: each as large
// as its display size (InlineObjects::sizeTwips). A picture is drawn smoothly into its
// place; screens get a copy made smaller to the device pixels, paper and every other device
// the original decoded image. A barcode's bars fall on the device's pixels.
class InlineObjectHandler final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
    Q_DISABLE_COPY_MOVE(InlineObjectHandler)

public:
    // The one handler every document shares.
    static InlineObjectHandler &instance();

    QSizeF intrinsicSize(QTextDocument *document, int positionInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int positionInDocument,
                    const QTextFormat &format) override;

private:
    InlineObjectHandler() = default;
};
