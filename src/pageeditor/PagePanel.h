#pragma once

#include <QImage>
#include <QWidget>

#include <array>

#include "page/PageGeometry.h"
#include "page/LabelLayout.h"

class LabelPage;
class QPainter;
class RichText;

// The on-screen view of a LabelPage: a grid of label cells drawn at the current zoom. The
// page (owned elsewhere, outliving the panel) holds the layout and the cells' texts; the
// panel keeps what belongs to the view (zoom, screen resolution, selection, the cells'
// rectangles, the pictures of their texts), follows the page's signals and turns a click
// into cellClicked for the cell under it.
//
// The widget is opaque: each paint covers every pixel. The page is rendered off screen
// once per repaint request, in the screen's device pixels, and kept, so the selection
// frame can be drawn and removed in place without rendering the cells again. Each cell's
// text picture is kept as well and drawn again only when the cell's text (its revision),
// the picture's size, the scale, the device pixel ratio or the picture's place on the
// device pixel grid changed, so a repaint after a keystroke lays out and draws one cell,
// not the page.
//
// A cell's text is drawn unscaled over the area the editor takes when it opens over the
// cell: the text rectangle plus its right and bottom edges (one pixel more each way).
// Shrinking it by that pixel would drop a whole row and column of device pixels, and with
// them strokes and word spaces of small text.
class PagePanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PagePanel)

public:
    static constexpr int MaxCells = LabelLayout::MaxCells;

    explicit PagePanel(const LabelPage *page, QWidget *parent = nullptr);
    ~PagePanel() override;

    const LabelPage *page() const { return m_page; }

    // --- view ----------------------------------------------------------------------
    int zoom() const { return m_zoom; }
    // Resizes the panel to the page at the new zoom and lays the cells out again.
    void setZoom(int percent);
    void sizeToPage();
    void requestRepaint();
    // Screen resolution used for the page; the screen's own unless set (tests use 96
    // and 120).
    int screenPixelsPerInch() const;
    void setScreenPixelsPerInch(int ppi);
    PageGeometry pageGeometry() const;

    int selectedCell() const { return m_selectedCell; }
    // Moves the dotted frame: removes the old cell's, draws the new cell's, in place.
    void setSelectedCell(int k);

    CellRect totalRect(int k) const;
    CellRect freeRect(int k) const;
    // The first cell whose outline holds the point, 0 for none.
    int cellAt(QPoint point) const;

    // Raises cellClicked for cell k (1 to labelsPerPage; nothing otherwise).
    void activateCell(int k);
    void activateNextCell(int k);
    void activatePreviousCell(int k);

    // Renders the whole page (outlines, decorations, every cell's text, the selection
    // frame) as the panel shows it, laying the cells out on the way. The image holds the
    // device pixels of that ratio (its devicePixelRatio is set); without one, the ratio of
    // the screen the panel is on.
    QImage renderPage();
    QImage renderPage(qreal devicePixelRatio);
    // How many cells' text pictures the last renderPage drew afresh (the others were kept).
    int cellsDrawnByLastRender() const { return m_cellsDrawn; }

Q_SIGNALS:
    // A click inside cell number's outline, or fire/next/previous cell.
    void cellClicked(CellRect outline, CellRect textRect, int number);
    // A click that hit no cell.
    void backgroundClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    // How the panel's pixels fall on a device's pixels: a panel point p lies at
    // p * ratio + shift, shift within the first device pixel.
    struct DeviceGrid
    {
        qreal ratio = 1.0;
        QPointF shift;
        // The device pixels the rectangle covers, partly covered ones included.
        QRect pixels(const QRectF &logical) const;
        // Sets the painter of an image of device pixels up for drawing in panel pixels.
        void begin(QPainter &painter) const;
        bool operator==(const DeviceGrid &) const = default;
    };

    void layOutCells();
    // The page's layout or cells changed: size, rectangles and a full repaint.
    void onLayoutChanged();
    void onCellsCleared();
    int labelsPerPage() const;
    // The page in device pixels on that grid; no device pixel ratio is set on the image.
    QImage renderSurface(const DeviceGrid &grid);
    // The dotted frame around cell k's text rectangle, or white where it was.
    void drawFrame(QImage &surface, const DeviceGrid &grid, int k, bool dotted) const;
    void drawSelection(QImage &surface, const DeviceGrid &grid, int k) const;
    void removeSelection(QImage &surface, const DeviceGrid &grid, int k) const;
    void clickAt(QPoint point);

    const LabelPage *m_page;
    std::array<CellRect, MaxCells + 1> m_outlines{};
    std::array<CellRect, MaxCells + 1> m_textRects{};
    int m_zoom = 100;
    int m_selectedCell = 0;
    int m_ppi = 0; // 0: the screen's

    // A cell's text as last drawn, with what it was drawn from.
    struct CellPicture
    {
        QImage image;
        quint64 revision = 0;
        qreal devicePixelsPerInch = 0;
        int heightLimit = 0;
        qreal devicePixelRatio = 0;
        QPointF phase; // where the cell's area starts inside its first device pixel
    };
    std::array<CellPicture, MaxCells + 1> m_pictures; // slot 0 unused
    int m_cellsDrawn = 0;

    QImage m_surface;
    DeviceGrid m_surfaceGrid;
    bool m_renderPending = true;
    bool m_pressed = false;
};
