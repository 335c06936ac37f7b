#pragma once

#include <QObject>
#include <QTextObjectInterface>

// Lays out and paints the picture characters of label documents: each is as large as its
// display size and drawn smoothly into its place; screens get a copy made smaller to the
// device pixels, paper and every other device the original decoded image.
class LabelPictureHandler final : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
    Q_DISABLE_COPY_MOVE(LabelPictureHandler)

public:
    // The one handler every document shares.
    static LabelPictureHandler &instance();

    QSizeF intrinsicSize(QTextDocument *document, int positionInDocument, const QTextFormat &format) override;
    void drawObject(QPainter *painter, const QRectF &rect, QTextDocument *document, int positionInDocument,
                    const QTextFormat &format) override;

private:
    LabelPictureHandler() = default;
};
