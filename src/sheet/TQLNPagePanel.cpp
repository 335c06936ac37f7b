#include "sheet/TQLNPagePanel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "platform/LengthConversion.h"
#include "platform/QuillaneError.h"
#include "platform/ScreenMetrics.h"
#include "richtext/CellPainter.h"
#include "richtext/RichText.h"
#include "sheet/LabelPageFile.h"
#include "sheet/FilerReader.h"

namespace {

const QColor kSilver(0xC0, 0xC0, 0xC0);
const QColor kGrey(0x80, 0x80, 0x80);
// A page larger than this (in either direction, at the zoom) is drawn cut off; only
// nonsensical layouts come near it.
constexpr int kMaxPagePixels = 16000;

void DrawOutline(QPainter &painter, const CellRect &r)
{
    if (r.Right - r.Left < 1 || r.Bottom - r.Top < 1)
        return;
    // A 10 x 10 corner ellipse; the pen runs on the outermost pixels of the rectangle.
    painter.drawRoundedRect(QRectF(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1), 5, 5);
}

} // namespace

TQLNPagePanel::TQLNPagePanel(QWidget *parent)
    : QWidget(parent)
    , m_emptyHolder(std::make_unique<RichText>())
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
    setAutoFillBackground(false);
}

TQLNPagePanel::~TQLNPagePanel() = default;

void TQLNPagePanel::LoadLLOFile(const QString &path)
{
    m_layouts = ::LoadLLOFile(path);
}

void TQLNPagePanel::ApplyLayout(const QString &name, bool keepContents)
{
    const std::optional<TLabelLayoutRecord> found = m_layouts.Find(name);
    if (found)
        found->CheckFitsOnPanel();

    const int oldCount = m_labelsPerPage;
    if (!keepContents) {
        for (int k = 1; k <= oldCount; ++k)
            m_cellHolders[k].reset();
    }
    if (found)
        m_layout = *found;
    m_labelsPerPage = static_cast<int>(m_layout.CellCount());
    if (keepContents && m_labelsPerPage < oldCount)
        ResetCellsFrom(m_labelsPerPage + 1);
    for (int k = 1; k <= m_labelsPerPage; ++k) {
        if (!m_cellHolders[k])
            m_cellHolders[k] = std::make_unique<RichText>();
    }
    SizeToPage();
    RepaintRequest();
}

RichText *TQLNPagePanel::CellText(int k)
{
    return k >= 1 && k <= m_labelsPerPage ? m_cellHolders[k].get() : nullptr;
}

const RichText *TQLNPagePanel::CellText(int k) const
{
    return k >= 1 && k <= m_labelsPerPage ? m_cellHolders[k].get() : nullptr;
}

void TQLNPagePanel::ClearCell(int k)
{
    if (m_cellHolders[k])
        *m_cellHolders[k] = *m_emptyHolder;
    m_rTotal[k] = CellRect();
    m_rFree[k] = CellRect();
}

void TQLNPagePanel::ResetCellsFrom(int k)
{
    for (int cell = std::max(k, 1); cell <= MaxCells; ++cell) {
        try {
            ClearCell(cell);
        } catch (const std::exception &) {
            // one cell's failure does not stop the others
        }
    }
    m_renderPending = true;
}

void TQLNPagePanel::ResetAllCells()
{
    for (int k = 1; k <= m_labelsPerPage; ++k) {
        try {
            ClearCell(k);
        } catch (const std::exception &) {
            // one cell's failure does not stop the others
        }
    }
    m_renderPending = true;
}

QByteArray TQLNPagePanel::WriteLabelPage() const
{
    std::vector<const RichText *> cells;
    for (int k = 1; k <= m_labelsPerPage; ++k)
        cells.push_back(m_cellHolders[k].get());
    return LabelPageFile::Write(m_layout, cells);
}

void TQLNPagePanel::ReadLabelPage(const QByteArray &bytes)
{
    LabelPage page = LabelPageFile::Read(bytes);
    for (int k = 1; k <= m_labelsPerPage; ++k)
        m_cellHolders[k].reset();
    m_layout = page.layout;
    m_labelsPerPage = static_cast<int>(page.cells.size());
    for (int k = 1; k <= m_labelsPerPage; ++k)
        m_cellHolders[k] = std::make_unique<RichText>(std::move(page.cells[k - 1]));
    SizeToPage();
    // An editor opened over a cell before the next paint finds it where the page has it.
    LayOutCells();
    RepaintRequest();
}

void TQLNPagePanel::WriteLabelPageFile(const QString &path) const
{
    LabelPageFile::SaveBytes(path, WriteLabelPage());
}

void TQLNPagePanel::ReadLabelPageFile(const QString &path)
{
    ReadLabelPage(FilerReader::ReadFileBytes(path));
}

int TQLNPagePanel::ScreenPixelsPerInch() const
{
    return m_ppi > 0 ? m_ppi : ScreenPPI();
}

void TQLNPagePanel::SetScreenPixelsPerInch(int ppi)
{
    m_ppi = ppi;
    SizeToPage();
    RepaintRequest();
}

PageGeometry TQLNPagePanel::Geometry() const
{
    return PageGeometry(ScreenPixelsPerInch(), m_magnification);
}

void TQLNPagePanel::SetMagnification(int percent)
{
    if (percent == m_magnification)
        return;
    m_magnification = percent;
    SizeToPage();
    // The caller opens its editor over a cell right after a zoom step: the cells must
    // already lie where the next paint will put them.
    LayOutCells();
    RepaintRequest();
}

void TQLNPagePanel::SizeToPage()
{
    const QSize size = Geometry().PageSize(m_layout).boundedTo(QSize(kMaxPagePixels, kMaxPagePixels));
    setFixedSize(size);
}

void TQLNPagePanel::RepaintRequest()
{
    m_renderPending = true;
    update();
}

void TQLNPagePanel::SetSelectedCell(int k)
{
    if (k == m_selectedCell)
        return;
    const int old = m_selectedCell;
    m_selectedCell = k;
    if (m_surface.isNull() || m_renderPending)
        return; // the next paint renders the frame
    RemoveSelection(m_surface, m_surfaceGrid, old);
    DrawSelection(m_surface, m_surfaceGrid, k);
    for (int cell : {old, k}) {
        if (cell >= 1 && cell <= m_labelsPerPage)
            update(PageGeometry::SelectionFrame(m_rFree[cell]).Pixels().united(m_rTotal[cell].Pixels()));
    }
}

CellRect TQLNPagePanel::TotalRect(int k) const
{
    return k >= 1 && k <= MaxCells ? m_rTotal[k] : CellRect();
}

CellRect TQLNPagePanel::FreeRect(int k) const
{
    return k >= 1 && k <= MaxCells ? m_rFree[k] : CellRect();
}

int TQLNPagePanel::CellAt(QPoint point) const
{
    for (int k = 1; k <= m_labelsPerPage; ++k) {
        if (m_rTotal[k].Contains(point))
            return k;
    }
    return 0;
}

void TQLNPagePanel::FireCellEvent(int k)
{
    if (k < 1 || k > m_labelsPerPage)
        return;
    Q_EMIT ClickedInCellEvent(m_rTotal[k], m_rFree[k], k, m_cellHolders[k].get());
}

void TQLNPagePanel::NextCell(int k)
{
    if (k >= m_labelsPerPage || k < 0 || m_rFree[k + 1].IsZero())
        return;
    FireCellEvent(k + 1);
}

void TQLNPagePanel::PreviousCell(int k)
{
    if (k <= 1 || k > m_labelsPerPage + 1 || m_rFree[k - 1].IsZero())
        return;
    FireCellEvent(k - 1);
}

void TQLNPagePanel::LayOutCells()
{
    for (const PageGeometry::Cell &cell : Geometry().Cells(m_layout)) {
        m_rTotal[cell.number] = cell.rTotal;
        m_rFree[cell.number] = cell.rFree;
    }
}

QImage TQLNPagePanel::RenderPage()
{
    return RenderPage(devicePixelRatioF());
}

QImage TQLNPagePanel::RenderPage(qreal devicePixelRatio)
{
    const DeviceGrid grid{devicePixelRatio > 0 ? devicePixelRatio : 1.0, QPointF()};
    QImage page = RenderSurface(grid);
    page.setDevicePixelRatio(grid.ratio);
    return page;
}

QRect TQLNPagePanel::DeviceGrid::Pixels(const QRectF &logical) const
{
    return QRectF(logical.topLeft() * ratio + shift, logical.size() * ratio).toAlignedRect();
}

void TQLNPagePanel::DeviceGrid::Begin(QPainter &painter) const
{
    painter.translate(shift);
    painter.scale(ratio, ratio);
}

QImage TQLNPagePanel::RenderSurface(const DeviceGrid &grid)
{
    const PageGeometry geometry = Geometry();
    QImage page(grid.Pixels(QRectF(QPointF(0, 0), QSizeF(size()))).size(), QImage::Format_RGB32);
    if (page.isNull())
        return page;
    page.fill(Qt::white);
    QPainter painter(&page);
    grid.Begin(painter);

    // Outlines and decorations, storing each cell's rectangles on the way.
    for (const PageGeometry::Cell &cell : geometry.Cells(m_layout)) {
        painter.setPen(kSilver);
        painter.setBrush(Qt::NoBrush);
        DrawOutline(painter, cell.rTotal);
        for (const CellRect &bar : geometry.Decorations(m_layout.DecorationKind, cell.x, cell.y))
            painter.fillRect(bar.Pixels(), kSilver);
        m_rTotal[cell.number] = cell.rTotal;
        m_rFree[cell.number] = cell.rFree;
    }

    // Each cell's text, over the outlines: laid out to the width of the text rectangle
    // plus one pixel, as the editor lays it out, and painted unscaled into a white
    // picture of that area in device pixels. The picture starts at the device pixel
    // holding the area's corner and the text keeps its place inside that pixel, so the
    // picture shows exactly what painting straight onto the page would. A cell's picture
    // is kept from the last render while its text, size, scale and place are unchanged.
    const qreal devicePixelsPerInch = geometry.PixelsPerInch() * m_magnification * 0.01;
    const int overhang = DesignPixels(15, geometry.PixelsPerInch());
    const QRect visible = rect();
    m_cellsDrawn = 0;
    for (int k = 1; k <= m_labelsPerPage; ++k) {
        const CellRect &free = m_rFree[k];
        const QRect target = free.Pixels();
        if (target.width() < 1 || target.height() < 1 || !target.intersects(visible) || !m_cellHolders[k])
            continue;
        const QSize area(target.width() + 1, target.height() + 1);
        const QRectF logical(target.topLeft(), area);
        const QRect pixels = grid.Pixels(logical);
        const QPointF phase = logical.topLeft() * grid.ratio + grid.shift - QPointF(pixels.topLeft());
        const int heightLimit = area.height() + overhang;
        const RichText &text = *m_cellHolders[k];
        CellPicture &picture = m_pictures[k];
        if (picture.image.size() != pixels.size() || picture.revision != text.Revision()
            || picture.devicePixelsPerInch != devicePixelsPerInch || picture.heightLimit != heightLimit
            || picture.devicePixelRatio != grid.ratio || picture.phase != phase) {
            if (picture.image.size() != pixels.size())
                picture.image = QImage(pixels.size(), QImage::Format_RGB32);
            picture.revision = 0;
            if (picture.image.isNull())
                continue;
            picture.image.fill(Qt::white);
            const quint64 revision = text.Revision();
            {
                QPainter cellPainter(&picture.image);
                DeviceGrid{grid.ratio, phase}.Begin(cellPainter);
                CellPainter::Paint(cellPainter, text, 0, 0, area.width(), heightLimit, devicePixelsPerInch,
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
    for (int k = m_labelsPerPage + 1; k <= MaxCells; ++k) {
        if (!m_pictures[k].image.isNull())
            m_pictures[k] = CellPicture();
    }
    painter.end();
    DrawSelection(page, grid, m_selectedCell);
    return page;
}

void TQLNPagePanel::DrawFrame(QImage &surface, const DeviceGrid &grid, int k, bool dotted) const
{
    // The frame runs on the pixels just outside the area the editor takes, one pixel of the
    // panel wide, in whole device pixels: on a screen of 1.5 device pixels per pixel the
    // editor also paints the device pixels it only partly covers, and an edge drawn there
    // would vanish under it.
    const CellRect &free = m_rFree[k];
    const CellRect frame = PageGeometry::SelectionFrame(free);
    const QRect inner = grid.Pixels(QRectF(free.Left, free.Top, free.Right - free.Left + 1, free.Bottom - free.Top + 1));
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
    for (int x = frame.Left; x < frame.Right; x += 2) {
        const auto [from, to] = span(x, grid.shift.x());
        for (const QRect &edge : {edges[0], edges[1]})
            painter.fillRect(QRect(QPoint(from, edge.top()), QPoint(to - 1, edge.bottom())).intersected(edge), kGrey);
    }
    for (int y = frame.Top; y < frame.Bottom; y += 2) {
        const auto [from, to] = span(y, grid.shift.y());
        for (const QRect &edge : {edges[2], edges[3]})
            painter.fillRect(QRect(QPoint(edge.left(), from), QPoint(edge.right(), to - 1)).intersected(edge), kGrey);
    }
}

void TQLNPagePanel::DrawSelection(QImage &surface, const DeviceGrid &grid, int k) const
{
    if (k < 1 || k > m_labelsPerPage)
        return;
    DrawFrame(surface, grid, k, true);
}

void TQLNPagePanel::RemoveSelection(QImage &surface, const DeviceGrid &grid, int k) const
{
    if (k < 1 || k > m_labelsPerPage)
        return;
    DrawFrame(surface, grid, k, false);
    QPainter painter(&surface);
    grid.Begin(painter);
    painter.setPen(kSilver);
    painter.setBrush(Qt::NoBrush);
    DrawOutline(painter, m_rTotal[k]);
}

void TQLNPagePanel::paintEvent(QPaintEvent *event)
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
    if (m_renderPending || grid != m_surfaceGrid || m_surface.size() != grid.Pixels(QRectF(rect())).size()) {
        m_surface = RenderSurface(grid);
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

void TQLNPagePanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = true;
    QWidget::mousePressEvent(event);
}

void TQLNPagePanel::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        Click(event->position().toPoint());
}

void TQLNPagePanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double-click is no click: the release after it fires nothing.
    m_pressed = false;
    event->accept();
}

bool TQLNPagePanel::focusNextPrevChild(bool)
{
    // The panel wants every key, Tab included.
    return false;
}

void TQLNPagePanel::Click(QPoint point)
{
    if (const int k = CellAt(point))
        FireCellEvent(k);
    else
        Q_EMIT OnClick();
}
