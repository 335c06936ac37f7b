#include "layoutdialogs/WrappingDelegate.h"

#include <QHeaderView>
#include <QTreeView>

WrappingDelegate::WrappingDelegate(QTreeView *view)
    : QStyledItemDelegate(view)
    , m_view(view)
{
}

QSize WrappingDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem inColumn(option);
    if (m_view->header()->sectionResizeMode(index.column()) == QHeaderView::Stretch) {
        // The style wraps the text only in a valid rectangle: the height does not matter.
        inColumn.rect = QRect(option.rect.topLeft(), QSize(m_view->columnWidth(index.column()), 1));
    } else {
        // A column sized to its contents asks for its text on one line.
        inColumn.features &= ~QStyleOptionViewItem::WrapText;
    }
    return QStyledItemDelegate::sizeHint(inColumn, index);
}
