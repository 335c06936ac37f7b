/*
 * Dialog that shows a label sheet in miniature, where each click on a label switches whether it
 * will be printed. SetLayout copies the sheet's geometry. Each show or activation sizes the page
 * panel and works out one screen rectangle per label, indexed row by row as r × NumberAcross + c,
 * the same index LabelChecked uses. The dialog's event filter paints the plain paint box and
 * handles its clicks. Print closes the dialog with PrintResult only when some selected label has
 * text. Setup edits the shared QPrinter in a print dialog and keeps its copy count.
 */
#include "printing/TLabelPrintPrep.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/CenterForm.h"
#include "platform/Help.h"
#include "platform/LengthConversion.h"
#include "platform/Prompts.h"
#include "platform/ScreenMetrics.h"
#include "sheet/TLabelLayoutRecord.h"

namespace {

// Fill colour for selected labels in the miniature; unselected labels are white.
const QColor kSelected(255, 128, 128);

// setAutoDefault(false) stops a focused button from becoming the default that Enter presses.
QPushButton *BarButton(QWidget *parent, const QString &name, const QString &caption, int x, int y,
                       const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(x, y, 74, 33);
    if (!hint.isEmpty())
        button->setToolTip(hint);
    button->setAutoDefault(false);
    return button;
}

QToolButton *FlatButton(QWidget *parent, const QString &name, const QString &caption, int x, int width,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    // Auto-raise keeps the tool button flat until the pointer is over it.
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setGeometry(x, 4, width, 35);
    return button;
}

} // namespace

TLabelPrintPrep::TLabelPrintPrep(QPrinter &printer, QWidget *parent)
    : QDialog(parent)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("LabelPrintPrep"));
    setWindowTitle(QStringLiteral("Labels Print"));
    // The window shows a title bar only, without the system's close or other title-bar buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(364, 363);

    m_pagePanel = new QFrame(this);
    m_pagePanel->setObjectName(QStringLiteral("PagePanel"));
    m_pagePanel->setFrameShape(QFrame::Panel);
    m_pagePanel->setFrameShadow(QFrame::Raised);
    m_pagePanel->setGeometry(69, 3, 204, 294);
    auto *column = new QVBoxLayout(m_pagePanel);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_pageLabel = new QLabel(QStringLiteral(" Select Labels To Print"), m_pagePanel);
    m_pageLabel->setObjectName(QStringLiteral("PageLabel"));
    m_pageLabel->setFixedHeight(14);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    QFont bold = font;
    bold.setBold(true);
    m_pageLabel->setFont(bold);
    m_pageLabel->setAutoFillBackground(true);
    m_pageLabel->setForegroundRole(QPalette::HighlightedText);
    m_pageLabel->setBackgroundRole(QPalette::Highlight);
    column->addWidget(m_pageLabel);

    m_paintBox = new QWidget(m_pagePanel);
    m_paintBox->setObjectName(QStringLiteral("PaintBox1"));
    m_paintBox->setToolTip(QStringLiteral("Click here to select/unselect labels to print"));
    // The dialog handles this widget's paint and mouse events in eventFilter, so the QWidget needs
    // no subclass of its own.
    m_paintBox->installEventFilter(this);
    // A stretch of 1 gives the paint box all the panel height left over after the title and the
    // bottom bar.
    column->addWidget(m_paintBox, 1);

    m_pageBottomPanel = new QFrame(m_pagePanel);
    m_pageBottomPanel->setObjectName(QStringLiteral("PageBottomPanel"));
    m_pageBottomPanel->setFixedHeight(44);
    column->addWidget(m_pageBottomPanel);
    QToolButton *all = FlatButton(m_pageBottomPanel, QStringLiteral("SelectAll"), QStringLiteral("&All"), 15, 64,
                                  QStringLiteral("Click to select all labels"));
    QToolButton *none = FlatButton(m_pageBottomPanel, QStringLiteral("Selectnone"), QStringLiteral("&None"), 129,
                                   60, QStringLiteral("Click to select no labels"));
    connect(all, &QToolButton::clicked, this, &TLabelPrintPrep::SelectAllClick);
    connect(none, &QToolButton::clicked, this, &TLabelPrintPrep::SelectnoneClick);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("Panel2"));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    // Pinned to the dialog's bottom edge: 363 − 47 = 316.
    bar->setGeometry(0, 363 - 47, 364, 47);
    QPushButton *print = BarButton(bar, QStringLiteral("BitBtn1"), QStringLiteral("&Print"), 21, 6,
                                   QStringLiteral("Click to print"));
    QPushButton *setup = BarButton(bar, QStringLiteral("BitBtn2"), QStringLiteral("&Setup"), 101, 6,
        QStringLiteral("Click to set up the printer, and select the number of copies to print"));
    QPushButton *cancel = BarButton(bar, QStringLiteral("BitBtn3"), QStringLiteral("&Cancel"), 186, 6,
                                    QStringLiteral("Click to cancel"));
    QPushButton *help = BarButton(bar, QStringLiteral("Helpbutton"), QStringLiteral("&Help"), 271, 5, QString());
    connect(print, &QPushButton::clicked, this, &TLabelPrintPrep::BitBtn1Click);
    connect(setup, &QPushButton::clicked, this, &TLabelPrintPrep::BitBtn2Click);
    connect(cancel, &QPushButton::clicked, this, &TLabelPrintPrep::BitBtn3Click);
    connect(help, &QPushButton::clicked, this, &TLabelPrintPrep::HelpbuttonClick);
    AddHelpKey(this, 1002);

    // FormCreate: every label selected, one copy.
    m_screenPPI = ::ScreenPPI();
    // Every flag starts selected, including those beyond the layout's label count.
    LabelChecked.fill(true);
    // Each new dialog resets the shared printer to one copy.
    m_printer.setCopyCount(1);
    CenterForm(this);
}

void TLabelPrintPrep::SetLayout(const TLabelLayoutRecord &layout)
{
    // Only copies the values. The rectangles are recomputed on the next show or activation,
    // through FormActivate.
    LabelHeight = layout.LabelHeight;
    LabelWidth = layout.LabelWidth;
    NumberAcross = layout.NumberAcross;
    NumberDown = layout.NumberDown;
    TopMargin = layout.TopMargin;
    LeftMargin = layout.LeftMargin;
    HorizontalPitch = layout.HorizontalPitch;
    VerticalPitch = layout.VerticalPitch;
    PageWidth = layout.PageWidth;
    PageHeight = layout.PageHeight;
    ColumnGap = layout.ColumnGap;
    RowGap = layout.RowGap;
}

int TLabelPrintPrep::m(double thousandths) const
{
    // The length is truncated before scaling, so 1250.7 is treated as 1250.
    return MiniaturePixels(int(thousandths), m_screenPPI);
}

int TLabelPrintPrep::LabelCount() const
{
    if (NumberAcross <= 0 || NumberDown <= 0)
        return 0;
    // The product is taken in 64 bits and capped at FlagCount, so every index stays inside
    // LabelChecked and m_labelRects; 3 across by 10 down gives 30.
    return int(std::min<qint64>(qint64(NumberAcross) * NumberDown, FlagCount));
}

void TLabelPrintPrep::FormActivate()
{
    // The panel grows only for paper larger than the default. The extra 20 pixels cover the
    // 10-pixel margin on each side of the drawn page, and the height also allows for the title and
    // the bottom bar.
    if (PageWidth > 8500)
        m_pagePanel->resize(m(PageWidth) + 20, m_pagePanel->height());
    if (PageHeight > 11000)
        m_pagePanel->resize(m_pagePanel->width(),
                            m(PageHeight) + 20 + m_pageLabel->height() + m_pageBottomPanel->height());
    DetermineRectangles();
}

void TLabelPrintPrep::DetermineRectangles()
{
    // Integer halves mark where the gap starts. With 2 across, column 1 shifts by ColumnGap; with
    // 3 across, halfAcross is 1, so columns 1 and 2 both shift.
    const int halfAcross = NumberAcross / 2;
    const int halfDown = NumberDown / 2;
    const int count = LabelCount();
    for (int r = 0; r < NumberDown; ++r) {
        for (int c = 0; c < NumberAcross; ++c) {
            const qint64 i = qint64(r) * NumberAcross + c;
            // Indices rise row by row, so once one reaches the count every later one does too;
            // rectangles beyond it keep their old values.
            if (i >= count)
                return;
            // The +10 matches the page outline drawn at 10,10. Each term is scaled on its own, so
            // rounding differences can add up across columns.
            int left = m(LeftMargin) + 10 + c * m(HorizontalPitch);
            if (c + 1 > halfAcross && ColumnGap > 0)
                left += m(ColumnGap);
            int top = m(TopMargin) + 10 + r * m(VerticalPitch);
            if (r + 1 > halfDown && RowGap > 0)
                top += m(RowGap);
            m_labelRects[std::size_t(i)] = CellRect{left, top, left + m(LabelWidth), top + m(LabelHeight)};
        }
    }
}

void TLabelPrintPrep::FillLabelRect(QPainter &painter, const CellRect &rect, bool selected) const
{
    painter.setPen(Qt::black);
    painter.setBrush(selected ? kSelected : QColor(Qt::white));
    // The outline covers the left and top edges and stops one pixel short of the right
    // and bottom ones.
    painter.drawRect(QRect(rect.Left, rect.Top, rect.Right - rect.Left - 1, rect.Bottom - rect.Top - 1));
}

void TLabelPrintPrep::PaintBox1Paint()
{
    QPainter painter(m_paintBox);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // The page rectangle starts at 10,10, the same offset DetermineRectangles adds to every label.
    painter.drawRect(QRect(10, 10, m(PageWidth) - 1, m(PageHeight) - 1));
    for (int i = 0; i < LabelCount(); ++i)
        FillLabelRect(painter, m_labelRects[std::size_t(i)], LabelChecked[std::size_t(i)]);
}

void TLabelPrintPrep::PaintBox1MouseDown(QPoint point)
{
    bool changed = false;
    for (int r = 0; r < NumberDown; ++r) {
        for (int c = 0; c < NumberAcross; ++c) {
            const qint64 i = qint64(r) * NumberAcross + c;
            // Leaves only this row. Later rows start at higher indices, so each of them breaks at
            // once as well.
            if (i >= LabelCount())
                break;
            if (m_labelRects[std::size_t(i)].Contains(point)) {
                LabelChecked[std::size_t(i)] = !LabelChecked[std::size_t(i)];
                changed = true;
                break; // the rest of this row is not searched
            }
        }
    }
    if (changed)
        m_paintBox->repaint();
}

void TLabelPrintPrep::SelectAllClick()
{
    for (int i = 0; i < LabelCount(); ++i)
        LabelChecked[std::size_t(i)] = true;
    m_paintBox->update();
}

void TLabelPrintPrep::SelectnoneClick()
{
    for (int i = 0; i < LabelCount(); ++i)
        LabelChecked[std::size_t(i)] = false;
    m_paintBox->update();
}

bool TLabelPrintPrep::AnyChecked() const
{
    for (int i = 0; i < LabelCount(); ++i) {
        if (LabelChecked[std::size_t(i)])
            return true;
    }
    return false;
}

bool TLabelPrintPrep::anyCheckedWithText() const
{
    for (int i = 0; i < LabelCount(); ++i) {
        if (LabelChecked[std::size_t(i)] && !m_labelEmpty[std::size_t(i)])
            return true;
    }
    return false;
}

void TLabelPrintPrep::BitBtn1Click()
{
    // Checked in order: first an empty selection, then a selection whose labels are all flagged in
    // m_labelEmpty.
    if (!AnyChecked())
        Inform(QStringLiteral("Need at least one label selected"));
    else if (!anyCheckedWithText())
        Inform(QStringLiteral("Nothing to print: the chosen labels are empty"));
    else
        done(PrintResult);
}

void TLabelPrintPrep::BitBtn2Click()
{
    QPrintDialog dialog(&m_printer, this);
    dialog.setObjectName(QStringLiteral("PrintDialog1"));
    // With file output, selection, page range and current page all turned off, the dialog only
    // picks the printer, its settings and the copy count.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    // An accepted dialog has already written its settings into m_printer; the copy count is also
    // kept in m_copies. A cancelled dialog leaves m_copies unchanged.
    if (Prompts::Current().RunDialog(dialog) == QDialog::Accepted)
        m_copies = m_printer.copyCount();
}

void TLabelPrintPrep::BitBtn3Click()
{
    // Closes the dialog, and exec returns CancelResult.
    done(CancelResult);
}

void TLabelPrintPrep::HelpbuttonClick()
{
    ShowHelpContext(1002);
}

bool TLabelPrintPrep::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_paintBox) {
        if (event->type() == QEvent::Paint) {
            PaintBox1Paint();
            // Returning true consumes the event, so the paint box's own painting does not run
            // after ours.
            return true;
        }
        // A double click counts as another press, so a quick second click switches the label
        // straight back.
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            // The position is in paint-box coordinates, the same space as m_labelRects.
            PaintBox1MouseDown(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool TLabelPrintPrep::event(QEvent *event)
{
    // Running on both show and activation ensures that a layout set after construction is applied
    // before the first paint.
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        FormActivate();
    return QDialog::event(event);
}
