#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <vector>

#include "sheet/TLabelLayoutRecord.h"

// A rectangle as the page keeps it: left, top, right, bottom, with the right and bottom
// edges outside. A cell not laid out since the last reset holds (0, 0, 0, 0).
struct CellRect
{
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;

    bool IsZero() const { return Left == 0 && Top == 0 && Right == 0 && Bottom == 0; }
    // Left and top edges inside, right and bottom edges outside.
    bool Contains(QPoint p) const { return p.x() >= Left && p.x() < Right && p.y() >= Top && p.y() < Bottom; }
    // The pixels the rectangle covers (right and bottom excluded).
    QRect Pixels() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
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
        CellRect rTotal;
        CellRect rFree;
    };

    PageGeometry(int pixelsPerInch, int magnification);

    // S(x): a length in thousandths of an inch on the zoomed screen page.
    int Length(int thousandths) const;
    // s(n): a length of n pixels of the 96-per-inch design on the zoomed screen page.
    int Design(int n) const;

    // The page's size at this zoom; never negative.
    QSize PageSize(const TLabelLayoutRecord &layout) const;
    // Every cell in row, then column order; at most TLabelLayoutRecord::MaxCells.
    std::vector<Cell> Cells(const TLabelLayoutRecord &layout) const;
    // The filled bars of a decoration kind for a cell at (x, y); none for unknown kinds.
    std::vector<CellRect> Decorations(int decorationKind, int x, int y) const;
    // The dotted frame around a text rectangle (one pixel outside, two beyond the
    // right and bottom edges).
    static CellRect SelectionFrame(const CellRect &rFree);

    int PixelsPerInch() const { return m_ppi; }
    int Magnification() const { return m_magnification; }

private:
    int m_ppi;
    int m_magnification;
};
