#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

#include "page/LabelLayout.h"

// A rectangle as the page keeps it: left, top, right, bottom, with the right and bottom
// edges outside. A cell not laid out since the last reset holds (0, 0, 0, 0).
struct CellRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool isZero() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // Left and top edges inside, right and bottom edges outside.
    bool contains(QPoint p) const { return p.x() >= left && p.x() < right && p.y() >= top && p.y() < bottom; }
    // The pixels the rectangle covers (right and bottom excluded).
    QRect pixels() const { return QRect(left, top, right - left, bottom - top); }
    bool operator==(const CellRect &) const = default;
};

// Where the cells of a layout lie on the screen page at a resolution and a zoom. Each
// length converts on its own (screen pixels, then the zoom) and truncates, so the
// positions are exactly those the page has always had.
class PageGeometry
{
public:
    struct Cell
    {
        int number = 0; // row by row from 1
        int x = 0;
        int y = 0;
        CellRect outline;
        CellRect textRect;
    };

    PageGeometry(int pixelsPerInch, int zoom);

    // S(x): a length in thousandths of an inch on the zoomed screen page.
    int length(int thousandths) const;
    // s(n): a length of n pixels of the 96-per-inch design on the zoomed screen page.
    int design(int n) const;

    // The page's size at this zoom; never negative.
    QSize pageSize(const LabelLayout &layout) const;
    // Every cell in row, then column order; at most LabelLayout::MaxCells.
    std::vector<Cell> cells(const LabelLayout &layout) const;
    // The filled bars of a decoration for a cell at (x, y).
    std::vector<CellRect> decorations(LabelLayout::Decoration decoration, int x, int y) const;
    // The dotted frame around a text rectangle (one pixel outside, two beyond the
    // right and bottom edges).
    static CellRect selectionFrame(const CellRect &textRect);

    int pixelsPerInch() const { return m_ppi; }
    int zoom() const { return m_zoom; }

private:
    int m_ppi;
    int m_zoom;
};
