#pragma once

#include <QWidget>

#include <optional>

#include "barcode/BarcodeDrawing.h"
#include "barcode/Barcode.h"

// The picture of the barcode in the barcode dialog: the barcode as it will look, made as
// large as the area allows with its proportions kept, or its placeholder, or a message in
// its place (why the data cannot be encoded).
class BarcodePreview final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarcodePreview)

public:
    explicit BarcodePreview(QWidget *parent = nullptr);
    ~BarcodePreview() override;

    // Shows the drawing of barcode, turned by its rotation.
    void showBarcode(const Barcode &barcode, const BarcodeDrawing &drawing);
    // Shows the placeholder of a barcode whose data hold fields, at a size in twips.
    void showPlaceholder(const Barcode &barcode, QSize twips);
    // Shows a message instead of a barcode; an error in the error colour.
    void showMessage(const QString &message, bool error);

    // What is shown: a message (empty while a barcode or placeholder is shown).
    QString message() const { return m_message; }
    bool showsError() const { return m_error; }
    bool showsBarcode() const { return m_drawing.has_value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Barcode m_barcode;
    std::optional<BarcodeDrawing> m_drawing;
    QSizeF m_placeholderSize; // twips; empty unless a placeholder is shown
    QString m_message;
    bool m_error = false;
};
