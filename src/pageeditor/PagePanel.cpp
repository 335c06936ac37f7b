#include "pageeditor/PagePanel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/LengthConversion.h"
#include "platform/ScreenMetrics.h"
#include "richtext/CellPainter.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);
const QColor Grey(0x80, 0x80, 0x80);
// A page larger than this (in either direction, at the zoom) is drawn cut off; only
// nonsensical layouts come near it.
constexpr int MaxPagePixels = 16000;

// A label's outline in its shape; the pen runs on the outermost pixels of the rectangle.
void drawOutline(QPainter &painter, const CellRect &r, const LabelLayout &layout, const PageGeometry &geometry)
{
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    const QRectF outline(r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
    if (layout.isEllipse()) {
        painter.drawEllipse(outline);
        return;
    }
    // Rectangles have a 10 x 10 corner ellipse on screen; labels with rounder corners
    // show their own.
    const qreal radius = layout.cornerRadius > 0 ? std::max(5, geometry.length(layout.cornerRadius)) : 5;
    painter.drawRoundedRect(outline, radius, radius);
}

} // namespace

PagePanel::PagePanel(const LabelPage *page, QWidget *parent)
    : QWidget(parent)
    , m_page(page)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
    connect(m_page, &LabelPage::layoutChanged, this, &PagePanel::onLayoutChanged);
    connect(m_page, &LabelPage::cellsCleared, this, &PagePanel::onCellsCleared);
    connect(m_page, &LabelPage::cellChanged, this, [this](int) { requestRepaint(); });
    sizeToPage();
}

PagePanel::~PagePanel() = default;

int PagePanel::labelsPerPage() const
{
    return m_page->labelsPerPage();
}

void PagePanel::onLayoutChanged()
{
    // Cells the layout no longer has lose their rectangles.
    for (int k = labelsPerPage() + 1; k <= MaxCells; ++k) {
        m_outlines[k] = CellRect();
        m_textRects[k] = CellRect();
    }
    sizeToPage();
    // An editor opened over a cell before the next paint finds it where the page has it.
    layOutCells();
    requestRepaint();
}

void PagePanel::onCellsCleared()
{
    for (int k = 1; k <= MaxCells; ++k) {
        m_outlines[k] = CellRect();
        m_textRects[k] = CellRect();
    }
    m_renderPending = true;
}

int PagePanel::screenPixelsPerInch() const
{
    return m_ppi > 0 ? m_ppi : screenPpi();
}

void PagePanel::setScreenPixelsPerInch(int ppi)
{
    m_ppi = ppi;
    sizeToPage();
    requestRepaint();
}

PageGeometry PagePanel::pageGeometry() const
{
    return PageGeometry(screenPixelsPerInch(), m_zoom);
}

void PagePanel::setZoom(int percent)
{
    if (percent == m_zoom)
        return;
    m_zoom = percent;
    sizeToPage();
    // The caller opens its editor over a cell right after a zoom step: the cells must
    // already lie where the next paint will put them.
    layOutCells();
    requestRepaint();
}

void PagePanel::sizeToPage()
{
    const QSize size = pageGeometry().pageSize(m_page->layout()).boundedTo(QSize(MaxPagePixels, MaxPagePixels));
    setFixedSize(size);
}

void PagePanel::requestRepaint()
{
    m_renderPending = true;
    update();
}

void PagePanel::setSelectedCell(int k)
{
    if (k == m_selectedCell)
        return;
    const int old = m_selectedCell;
    m_selectedCell = k;
    if (m_surface.isNull() || m_renderPending)
        return; // the next paint renders the frame
    removeSelection(m_surface, m_surfaceGrid, old);
    drawSelection(m_surface, m_surfaceGrid, k);
    for (int cell : {old, k}) {
        if (cell >= 1 && cell <= labelsPerPage())
            update(PageGeometry::selectionFrame(m_textRects[cell]).pixels().united(m_outlines[cell].pixels()));
    }
}

CellRect PagePanel::totalRect(int k) const
{
    return k >= 1 && k <= MaxCells ? m_outlines[k] : CellRect();
}

CellRect PagePanel::freeRect(int k) const
{
    return k >= 1 && k <= MaxCells ? m_textRects[k] : CellRect();
}

int PagePanel::cellAt(QPoint point) const
{
    for (int k = 1; k <= labelsPerPage(); ++k) {
        if (m_outlines[k].contains(point))
            return k;
    }
    return 0;
}

void PagePanel::activateCell(int k)
{
    if (k < 1 || k > labelsPerPage())
        return;
    Q_EMIT cellClicked(m_outlines[k], m_textRects[k], k);
}

void PagePanel::activateNextCell(int k)
{
    if (k >= labelsPerPage() || k < 0 || m_textRects[k + 1].isZero())
        return;
    activateCell(k + 1);
}

void PagePanel::activatePreviousCell(int k)
{
    if (k <= 1 || k > labelsPerPage() + 1 || m_textRects[k - 1].isZero())
        return;
    activateCell(k - 1);
}

void PagePanel::layOutCells()
{
    for (const PageGeometry::Cell &cell : pageGeometry().cells(m_page->layout())) {
        m_outlines[cell.number] = cell.outline;
        m_textRects[cell.number] = cell.textRect;
    }
}

QImage PagePanel::renderPage()
{
    return renderPage(devicePixelRatioF());
}

QImage PagePanel::renderPage(qreal devicePixelRatio)
{
    const DeviceGrid grid{devicePixelRatio > 0 ? devicePixelRatio : 1.0, QPointF()};
    QImage page = renderSurface(grid);
    page.setDevicePixelRatio(grid.ratio);
    return page;
}

QRect PagePanel::DeviceGrid::pixels(const QRectF &logical) const
{
    return QRectF(logical.topLeft() * ratio + shift, logical.size() * ratio).toAlignedRect();
}

void PagePanel::DeviceGrid::begin(QPainter &painter) const
{
    painter.translate(shift);
    painter.scale(ratio, ratio);
}

QImage PagePanel::renderSurface(const DeviceGrid &grid)
{
    const PageGeometry geometry = pageGeometry();
    QImage page(grid.pixels(QRectF(QPointF(0, 0), QSizeF(size()))).size(), QImage::Format_RGB32);
    if (page.isNull())
        return page;
    page.fill(Qt::white);
    QPainter painter(&page);
    grid.begin(painter);

    // Outlines and decorations, storing each cell's rectangles on the way.
    for (const PageGeometry::Cell &cell : geometry.cells(m_page->layout())) {
        painter.setPen(Silver);
        painter.setBrush(Qt::NoBrush);
        drawOutline(painter, cell.outline, m_page->layout(), geometry);
        for (const CellRect &bar : geometry.decorations(m_page->layout().decoration(), cell.x, cell.y))
            painter.fillRect(bar.pixels(), Silver);
        m_outlines[cell.number] = cell.outline;
        m_textRects[cell.number] = cell.textRect;
    }

    // Each cell's text, over the outlines: laid out to the width of the text rectangle
    // plus one pixel, as the editor lays it out, and painted unscaled into a white
    // picture of that area in device pixels. The picture starts at the device pixel
    // holding the area's corner and the text keeps its place inside that pixel, so the
    // picture shows exactly what painting straight onto the page would. A cell's picture
    // is kept from the last render while its text, size, scale and place are unchanged.
    const qreal devicePixelsPerInch = geometry.pixelsPerInch() * m_zoom * 0.01;
    const int overhang = designPixels(15, geometry.pixelsPerInch());
    const QRect visible = rect();
    m_cellsDrawn = 0;
    for (int k = 1; k <= labelsPerPage(); ++k) {
        const CellRect &free = m_textRects[k];
        const QRect target = free.pixels();
        if (target.width() < 1 || target.height() < 1 || !target.intersects(visible) || !m_page->cellText(k))
            continue;
        const QSize area(target.width() + 1, target.height() + 1);
        const QRectF logical(target.topLeft(), area);
        const QRect pixels = grid.pixels(logical);
        const QPointF phase = logical.topLeft() * grid.ratio + grid.shift - QPointF(pixels.topLeft());
        const int heightLimit = area.height() + overhang;
        const RichText &text = *m_page->cellText(k);
        CellPicture &picture = m_pictures[k];
        if (picture.image.size() != pixels.size() || picture.revision != text.revision()
            || picture.devicePixelsPerInch != devicePixelsPerInch || picture.heightLimit != heightLimit
            || picture.devicePixelRatio != grid.ratio || picture.phase != phase) {
            if (picture.image.size() != pixels.size())
                picture.image = QImage(pixels.size(), QImage::Format_RGB32);
            picture.revision = 0;
            if (picture.image.isNull())
                continue;
            picture.image.fill(Qt::white);
            const quint64 revision = text.revision();
            {
                QPainter cellPainter(&picture.image);
                DeviceGrid{grid.ratio, phase}.begin(cellPainter);
                CellPainter::paint(cellPainter, text, 0, 0, area.width(), heightLimit, devicePixelsPerInch,
                                   CellPainter::ScreenPicture);
            }
            picture.revision = revision;
            picture.devicePixelsPerInch = devicePixelsPerInch;
            picture.heightLimit = heightLimit;
            picture.devicePixelRatio = grid.ratio;
            picture.phase = phase;
            ++m_cellsDrawn;
        }
        painter.save();
        painter.resetTransform();
        painter.drawImage(pixels.topLeft(), picture.image);
        painter.restore();
    }
    // Pictures of cells the layout no longer has would only hold memory.
    for (int k = labelsPerPage() + 1; k <= MaxCells; ++k) {
        if (!m_pictures[k].image.isNull())
            m_pictures[k] = CellPicture();
    }
    painter.end();
    drawSelection(page, grid, m_selectedCell);
    return page;
}

void PagePanel::drawFrame(QImage &surface, const DeviceGrid &grid, int k, bool dotted) const
{
    // The frame runs on the pixels just outside the area the editor takes, one pixel of the
    // panel wide, in whole device pixels: on a screen of 1.5 device pixels per pixel the
    // editor also paints the device pixels it only partly covers, and an edge drawn there
    // would vanish under it.
    const CellRect &free = m_textRects[k];
    const CellRect frame = PageGeometry::selectionFrame(free);
    const QRect inner = grid.pixels(QRectF(free.left, free.top, free.right - free.left + 1, free.bottom - free.top + 1));
    const int width = std::max(1, int(grid.ratio));
    const QRect outer = inner.adjusted(-width, -width, width, width);
    const QRect edges[] = {
        QRect(QPoint(outer.left(), outer.top()), QPoint(outer.right(), inner.top() - 1)),
        QRect(QPoint(outer.left(), inner.bottom() + 1), QPoint(outer.right(), outer.bottom())),
        QRect(QPoint(outer.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())),
        QRect(QPoint(inner.right() + 1, inner.top()), QPoint(outer.right(), inner.bottom())),
    };
    QPainter painter(&surface);
    if (!dotted) {
        for (const QRect &edge : edges)
            painter.fillRect(edge, Qt::white);
        return;
    }
    // Every other pixel of the panel along each edge, from the frame's top left corner.
    const auto span = [&grid](int pixel, qreal shift) {
        return std::pair<int, int>(int(std::floor(pixel * grid.ratio + shift)),
                                   int(std::floor((pixel + 1) * grid.ratio + shift)));
    };
    for (int x = frame.left; x < frame.right; x += 2) {
        const auto [from, to] = span(x, grid.shift.x());
        for (const QRect &edge : {edges[0], edges[1]})
            painter.fillRect(QRect(QPoint(from, edge.top()), QPoint(to - 1, edge.bottom())).intersected(edge), Grey);
    }
    for (int y = frame.top; y < frame.bottom; y += 2) {
        const auto [from, to] = span(y, grid.shift.y());
        for (const QRect &edge : {edges[2], edges[3]})
            painter.fillRect(QRect(QPoint(edge.left(), from), QPoint(edge.right(), to - 1)).intersected(edge), Grey);
    }
}

void PagePanel::drawSelection(QImage &surface, const DeviceGrid &grid, int k) const
{
    if (k < 1 || k > labelsPerPage())
        return;
    drawFrame(surface, grid, k, true);
}

void PagePanel::removeSelection(QImage &surface, const DeviceGrid &grid, int k) const
{
    if (k < 1 || k > labelsPerPage())
        return;
    drawFrame(surface, grid, k, false);
    QPainter painter(&surface);
    grid.begin(painter);
    painter.setPen(Silver);
    painter.setBrush(Qt::NoBrush);
    drawOutline(painter, m_outlines[k], m_page->layout(), pageGeometry());
}

void PagePanel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // Where the panel's pixels fall on the device: on a screen of 1.5 device pixels per
    // pixel the panel's corner may lie inside a device pixel. The page is rendered on
    // that grid and copied without scaling, so its text lands on the device pixels where
    // the editor, painting straight onto the same device, puts it.
    const QTransform device = painter.deviceTransform();
    const auto snapped = [](qreal value) { return std::round(value * 1024.0) / 1024.0; };
    const QPointF origin(snapped(device.dx()), snapped(device.dy()));
    const QPointF corner(std::floor(origin.x()), std::floor(origin.y()));
    DeviceGrid grid{snapped(device.m11()), origin - corner};
    if (device.type() > QTransform::TxScale || grid.ratio <= 0 || device.m11() != device.m22())
        grid = DeviceGrid{devicePixelRatioF(), QPointF()}; // no device of ours: just draw
    if (m_renderPending || grid != m_surfaceGrid || m_surface.size() != grid.pixels(QRectF(rect())).size()) {
        m_surface = renderSurface(grid);
        m_surfaceGrid = grid;
        m_renderPending = false;
    }
    if (m_surface.isNull()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    if (grid.shift.isNull() && grid.ratio == devicePixelRatioF() && device.type() <= QTransform::TxScale) {
        QImage surface = m_surface; // shares the pixels
        surface.setDevicePixelRatio(grid.ratio);
        painter.drawImage(QPointF(0, 0), surface);
        return;
    }
    painter.setWorldTransform(QTransform::fromTranslate(corner.x(), corner.y()) * device.inverted());
    painter.drawImage(QPointF(0, 0), m_surface);
}

void PagePanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void PagePanel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        clickAt(event->position().toPoint());
}

void PagePanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click is no click: the release after it fires nothing.
    m_pressed = false;
    event->accept();
}

bool PagePanel::focusNextPrevChild(bool)
{
    // The panel wants every key, Tab included.
    return false;
}

void PagePanel::clickAt(QPoint point)
{
    if (const int k = cellAt(point))
        activateCell(k);
    else
        Q_EMIT backgroundClicked();
}
