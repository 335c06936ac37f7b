#include "sheet/TQLNPagePanel.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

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

void DrawFrame(QPainter &painter, const CellRect &r)
{
    painter.drawRect(QRect(r.Left, r.Top, r.Right - r.Left - 1, r.Bottom - r.Top - 1));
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
    RemoveSelection(m_surface, old);
    DrawSelection(m_surface, k);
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
    const PageGeometry geometry = Geometry();
    QImage page(size(), QImage::Format_RGB32);
    if (page.isNull())
        return page;
    page.fill(Qt::white);
    QPainter painter(&page);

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

    // Each cell's text, painted at full size into a white picture one pixel larger than
    // the text rectangle and shrunk into it, over the outlines. A cell's picture is kept
    // from the last render while its text, size and scale are unchanged.
    const qreal devicePixelsPerInch = geometry.PixelsPerInch() * m_magnification * 0.01;
    const int overhang = DesignPixels(15, geometry.PixelsPerInch());
    const QRect visible = page.rect();
    m_cellsDrawn = 0;
    for (int k = 1; k <= m_labelsPerPage; ++k) {
        const CellRect &free = m_rFree[k];
        const QRect target = free.Pixels();
        if (target.width() < 1 || target.height() < 1 || !target.intersects(visible) || !m_cellHolders[k])
            continue;
        const QSize size(target.width() + 1, target.height() + 1);
        const RichText &text = *m_cellHolders[k];
        CellPicture &picture = m_pictures[k];
        if (picture.image.size() != size || picture.revision != text.Revision()
            || picture.devicePixelsPerInch != devicePixelsPerInch || picture.heightLimit != size.height() + overhang) {
            if (picture.image.size() != size)
                picture.image = QImage(size, QImage::Format_RGB32);
            picture.revision = 0;
            if (picture.image.isNull())
                continue;
            picture.image.fill(Qt::white);
            const quint64 revision = text.Revision();
            {
                QPainter cellPainter(&picture.image);
                CellPainter::Paint(cellPainter, text, 0, 0, size.width(), size.height() + overhang,
                                   devicePixelsPerInch, CellPainter::ScreenPicture);
            }
            picture.revision = revision;
            picture.devicePixelsPerInch = devicePixelsPerInch;
            picture.heightLimit = size.height() + overhang;
            ++m_cellsDrawn;
        }
        painter.drawImage(target, picture.image, picture.image.rect());
    }
    // Pictures of cells the layout no longer has would only hold memory.
    for (int k = m_labelsPerPage + 1; k <= MaxCells; ++k) {
        if (!m_pictures[k].image.isNull())
            m_pictures[k] = CellPicture();
    }
    painter.end();
    DrawSelection(page, m_selectedCell);
    return page;
}

void TQLNPagePanel::DrawSelection(QImage &surface, int k) const
{
    if (k < 1 || k > m_labelsPerPage)
        return;
    QPainter painter(&surface);
    QPen pen(kGrey);
    pen.setStyle(Qt::DotLine);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    DrawFrame(painter, PageGeometry::SelectionFrame(m_rFree[k]));
}

void TQLNPagePanel::RemoveSelection(QImage &surface, int k) const
{
    if (k < 1 || k > m_labelsPerPage)
        return;
    QPainter painter(&surface);
    painter.setPen(QPen(Qt::white));
    painter.setBrush(Qt::NoBrush);
    DrawFrame(painter, PageGeometry::SelectionFrame(m_rFree[k]));
    painter.setPen(kSilver);
    DrawOutline(painter, m_rTotal[k]);
}

void TQLNPagePanel::paintEvent(QPaintEvent *event)
{
    if (m_renderPending || m_surface.size() != size()) {
        m_surface = RenderPage();
        m_renderPending = false;
    }
    QPainter painter(this);
    if (m_surface.isNull())
        painter.fillRect(event->rect(), Qt::white);
    else
        painter.drawImage(event->rect(), m_surface, event->rect());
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
