#pragma once

#include <QStyledItemDelegate>

class QTreeView;

// Makes the rows of a tree view with word wrap as tall as their text wrapped in its
// column: the view asks its delegate for a row's height without telling it the column's
// width, so a long line would keep one line's height and be cut. Text wraps in the
// columns that stretch; the others ask for one line, as wide as their text. The view lays
// its rows out again when a column's width changes (see LayoutChooser).
class WrappingDelegate final : public QStyledItemDelegate
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WrappingDelegate)

public:
    explicit WrappingDelegate(QTreeView *view);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QTreeView *m_view;
};
