#pragma once

#include <QImage>
#include <QWidget>

#include <array>
#include <memory>

#include "sheet/PageGeometry.h"
#include "sheet/LabelLayout.h"
#include "sheet/LayoutTable.h"

class QPainter;
class RichText;

// The on-screen page: a grid of label cells drawn at the current zoom. Owns the layout
// table, the current layout, one rich-text holder per cell (CellHolders, slots 1 to 200)
// and the empty holder; turns a click into cellClicked for the cell under it.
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
    static constexpr int PrintFlagCount = 501;

    explicit PagePanel(QWidget *parent = nullptr);
    ~PagePanel() override;

    // --- layouts -------------------------------------------------------------------
    // Replaces the layout table by the layout file's; on any failure the table is left
    // as it was and the error (QuillaneError: "Cannot open file <path>", "Stream read
    // error", "Invalid property value") is passed on.
    void loadLayoutFile(const QString &path);
    void setLayoutTable(const LayoutTable &table) { m_layouts = table; }
    const LayoutTable &layoutTable() const { return m_layouts; }
    int layoutCount() const { return m_layouts.layoutCount(); }
    const LabelLayout &currentLayout() const { return m_layout; }
    QString layoutDescription() const { return m_layout.name; }

    // Makes the last table entry of that name (upper case a-z comparison) current and
    // fits the cells to it. Keeping contents, cells 1 to the smaller count keep their
    // text and the others start empty; otherwise every cell starts empty. An unknown name
    // keeps the current layout. A layout with more cells than a page holds is refused
    // with a QuillaneError naming it, and nothing changes.
    void applyLayout(const QString &name, bool keepContents);

    // --- cells ---------------------------------------------------------------------
    int labelsPerPage() const { return m_labelsPerPage; }
    // Cell k's holder for 1 <= k <= labelsPerPage, otherwise null.
    RichText *cellText(int k);
    const RichText *cellText(int k) const;
    const RichText &emptyText() const { return *m_emptyHolder; }
    // Clears every cell k to 200 that has a holder and zeroes its rectangles.
    void resetCellsFrom(int k);
    // Clears cells 1 to labelsPerPage and zeroes their rectangles.
    void resetAllCells();

    // --- the label page file ---------------------------------------------------------
    QByteArray writeLabelPage() const;
    // Replaces the layout and every cell by the page's. Transactional: a page that cannot
    // be read throws QuillaneError and leaves layout and cells exactly as they were.
    void readLabelPage(const QByteArray &bytes);
    // Through a temporary file beside the target; throws "Cannot create file <path>".
    void writeLabelPageFile(const QString &path) const;
    // Throws "Cannot open file <path>" and the reading errors of readLabelPage.
    void readLabelPageFile(const QString &path);

    // --- view ----------------------------------------------------------------------
    int magnification() const { return m_magnification; }
    // Resizes the panel to the page at the new zoom and lays the cells out again.
    void setMagnification(int percent);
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

    // --- printing ------------------------------------------------------------------
    // The printer nudges the print command copies in; the screen ignores them.
    int topMarginNudge() const { return m_nudges[0]; }
    int leftMarginNudge() const { return m_nudges[1]; }
    int verticalSpacingNudge() const { return m_nudges[2]; }
    int horizontalSpacingNudge() const { return m_nudges[3]; }
    void setTopMarginNudge(int value) { m_nudges[0] = value; }
    void setLeftMarginNudge(int value) { m_nudges[1] = value; }
    void setVerticalSpacingNudge(int value) { m_nudges[2] = value; }
    void setHorizontalSpacingNudge(int value) { m_nudges[3] = value; }
    // Entry n for cell n; written by the print command, read by the print run.
    std::array<bool, PrintFlagCount> &labelsToPrint() { return m_labelsToPrint; }
    const std::array<bool, PrintFlagCount> &labelsToPrint() const { return m_labelsToPrint; }

Q_SIGNALS:
    // A click inside cell number's outline, or fire/next/previous cell. rtfstorage is
    // the cell's holder, owned by the panel.
    void cellClicked(CellRect outline, CellRect textRect, int number, RichText *text);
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
    void clearCell(int k);
    // The page in device pixels on that grid; no device pixel ratio is set on the image.
    QImage renderSurface(const DeviceGrid &grid);
    // The dotted frame around cell k's text rectangle, or white where it was.
    void drawFrame(QImage &surface, const DeviceGrid &grid, int k, bool dotted) const;
    void drawSelection(QImage &surface, const DeviceGrid &grid, int k) const;
    void removeSelection(QImage &surface, const DeviceGrid &grid, int k) const;
    void clickAt(QPoint point);

    LabelLayout m_layout;
    std::array<CellRect, MaxCells + 1> m_outlines{};
    std::array<CellRect, MaxCells + 1> m_textRects{};
    LayoutTable m_layouts;
    std::unique_ptr<RichText> m_emptyHolder;
    int m_magnification = 100;
    int m_labelsPerPage = 0;
    std::array<std::unique_ptr<RichText>, MaxCells + 1> m_cellHolders; // slot 0 unused
    int m_selectedCell = 0;
    int m_ppi = 0; // 0: the screen's
    std::array<int, 4> m_nudges{};
    std::array<bool, PrintFlagCount> m_labelsToPrint{};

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
