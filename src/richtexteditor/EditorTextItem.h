#pragma once

#include <QGraphicsTextItem>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

// The text item without the focus frame a graphics text item draws around itself.
// It also answers clicks anywhere on the page, below the last line included, so that
// such a click moves the caret as it would in a text box.
class EditorTextItem final : public QGraphicsTextItem
{
public:
    using QGraphicsTextItem::QGraphicsTextItem;

    void setPageSize(const QSizeF &size)
    {
        if (size != m_pageSize) {
            prepareGeometryChange();
            m_pageSize = size;
        }
    }

    QRectF boundingRect() const override
    {
        return QGraphicsTextItem::boundingRect().united(QRectF(QPointF(0, 0), m_pageSize));
    }

    QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(boundingRect());
        return path;
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        QStyleOptionGraphicsItem plain(*option);
        plain.state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        QGraphicsTextItem::paint(painter, &plain, widget);
    }

private:
    QSizeF m_pageSize;
};
