#pragma once

#include <QWidget>

#include "page/LabelLayout.h"

// A drawing of a label sheet to scale: the page, every label in its shape, the first
// label's text area shaded. Used beside a layout's description and in the designer.
class SheetMiniature final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetMiniature)

public:
    explicit SheetMiniature(QWidget *parent = nullptr);

    void setSheet(const LabelLayout &layout);
    const LabelLayout &sheet() const { return m_layout; }
    // Draws nothing but the empty frame.
    void clear();

    QSize sizeHint() const override { return {160, 200}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    LabelLayout m_layout;
    bool m_hasSheet = false;
};
