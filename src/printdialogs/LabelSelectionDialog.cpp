/*
 * Shows a miniature of the label page in which the user picks the labels to print, and returns the
 * pick, the copies and the nudges through choice(). setPageLayout and setPurpose are meant to come
 * before the dialog shows, because startUp reads the layout and the purpose's controls on Show and
 * on each activation. startUp resizes the dialog for large pages and computes each label's
 * rectangle in miniature pixels. The miniature has no paint or mouse code of its own: eventFilter
 * routes its paint events to paintMiniature and its presses to onMiniatureClicked, which toggle
 * entries of m_labelChecked. The Preview and ExportPdf purposes relabel the dialog, and ExportPdf
 * swaps Setup for a copies box and a nudges check box.
 */
#include "printdialogs/LabelSelectionDialog.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "widgetbase/CenterWindow.h"
#include "widgetbase/Help.h"
#include "platform/LengthConversion.h"
#include "widgetbase/Prompts.h"
#include "platform/ScreenMetrics.h"
#include "page/LabelLayout.h"

namespace {

// Fill of a selected label in the miniature; unselected labels are white.
const QColor SelectedColour(255, 128, 128);

// A fixed 74 by 33 bar button; it is not auto-default, so focusing it does not make it the button
// Enter presses. An empty hint leaves it without a tooltip, as for Help.
QPushButton *barButton(QWidget *parent, const QString &name, const QString &caption, int x, int y,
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

// An auto-raised tool button at y 4, 35 pixels high, for the miniature's bottom panel.
QToolButton *flatButton(QWidget *parent, const QString &name, const QString &caption, int x, int width,
                        const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setGeometry(x, 4, width, 35);
    return button;
}

} // namespace

// m_printer is a reference, so the printer must outlive the dialog; Setup changes that printer
// itself.
LabelSelectionDialog::LabelSelectionDialog(QPrinter &printer, QWidget *parent)
    : QDialog(parent)
    , m_printer(printer)
{
    setObjectName(QStringLiteral("labelSelectionDialog"));
    setWindowTitle(QStringLiteral("Labels Print"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(364, 363);

    m_pagePanel = new QFrame(this);
    m_pagePanel->setObjectName(QStringLiteral("pagePanel"));
    m_pagePanel->setFrameShape(QFrame::Panel);
    m_pagePanel->setFrameShadow(QFrame::Raised);
    m_pagePanel->setGeometry(69, 3, 204, 294);
    auto *column = new QVBoxLayout(m_pagePanel);
    column->setContentsMargins(1, 1, 1, 1);
    column->setSpacing(0);

    m_pageLabel = new QLabel(QStringLiteral(" Select Labels To Print"), m_pagePanel);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setFixedHeight(14);
    m_pageLabel->setAlignment(Qt::AlignCenter);
    QFont bold = font;
    bold.setBold(true);
    m_pageLabel->setFont(bold);
    m_pageLabel->setAutoFillBackground(true);
    m_pageLabel->setForegroundRole(QPalette::HighlightedText);
    m_pageLabel->setBackgroundRole(QPalette::Highlight);
    column->addWidget(m_pageLabel);

    m_miniature = new QWidget(m_pagePanel);
    m_miniature->setObjectName(QStringLiteral("miniature"));
    m_miniature->setToolTip(QStringLiteral("Click here to select/unselect labels to print"));
    m_miniature->installEventFilter(this);
    column->addWidget(m_miniature, 1);

    m_pageBottomPanel = new QFrame(m_pagePanel);
    m_pageBottomPanel->setObjectName(QStringLiteral("pageBottomPanel"));
    m_pageBottomPanel->setFixedHeight(44);
    column->addWidget(m_pageBottomPanel);
    QToolButton *all = flatButton(m_pageBottomPanel, QStringLiteral("selectAllButton"), QStringLiteral("&All"), 15, 64,
                                  QStringLiteral("Click to select all labels"));
    QToolButton *none = flatButton(m_pageBottomPanel, QStringLiteral("selectNoneButton"), QStringLiteral("&None"), 129,
                                   60, QStringLiteral("Click to select no labels"));
    connect(all, &QToolButton::clicked, this, &LabelSelectionDialog::selectAll);
    connect(none, &QToolButton::clicked, this, &LabelSelectionDialog::selectNone);

    // The printer the labels go to, by name: the one found, or chosen in Setup.
    m_printerLabel = new QLabel(this);
    m_printerLabel->setObjectName(QStringLiteral("printerLabel"));
    m_printerLabel->setGeometry(4, 298, 356, 16);
    m_printerLabel->setAlignment(Qt::AlignCenter);

    auto *bar = new QFrame(this);
    m_buttonBar = bar;
    bar->setObjectName(QStringLiteral("buttonBar"));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    // The bar fills the last 47 pixels of the 363-pixel dialog, so its top is at 316.
    bar->setGeometry(0, 363 - 47, 364, 47);
    QPushButton *print = barButton(bar, QStringLiteral("printButton"), QStringLiteral("&Print"), 21, 6,
                                   QStringLiteral("Click to print"));
    QPushButton *setup = barButton(bar, QStringLiteral("setupButton"), QStringLiteral("&Setup"), 101, 6,
        QStringLiteral("Click to set up the printer, and select the number of copies to print"));
    m_printButton = print;
    m_setupButton = setup;
    QPushButton *cancel = barButton(bar, QStringLiteral("cancelButton"), QStringLiteral("&Cancel"), 186, 6,
                                    QStringLiteral("Click to cancel"));
    QPushButton *help = barButton(bar, QStringLiteral("helpButton"), QStringLiteral("&Help"), 271, 5, QString());
    connect(print, &QPushButton::clicked, this, &LabelSelectionDialog::printChosen);
    connect(setup, &QPushButton::clicked, this, &LabelSelectionDialog::setUpPrinter);
    connect(cancel, &QPushButton::clicked, this, &LabelSelectionDialog::cancel);
    connect(help, &QPushButton::clicked, this, &LabelSelectionDialog::showHelp);
    addHelpKey(this, 1002);

    // initialize: every label selected, one copy.
    m_screenPpi = ::screenPpi();
    // Every flag is set, including those past the page's label count, so a later layout starts
    // fully selected.
    m_labelChecked.fill(true);
    m_printer.setCopyCount(1);
    showPrinterName();
    centerWindow(this);
}

// Example: a printer with native output named "Laser" shows "Printer: Laser", but the label stays
// hidden when exporting PDF.
void LabelSelectionDialog::showPrinterName()
{
    // A printer of a PDF file (the preview's paper when there is no printer) has no name
    // to show.
    const bool queue = m_printer.outputFormat() == QPrinter::NativeFormat && !m_printer.printerName().isEmpty();
    m_printerLabel->setText(queue ? QStringLiteral("Printer: ") + m_printer.printerName() : QString());
    m_printerLabel->setVisible(queue && m_purpose != Purpose::ExportPdf);
}

// Must precede the first Show, since startUp sizes the panel and the rectangles from this layout.
void LabelSelectionDialog::setPageLayout(const LabelLayout &layout)
{
    m_layout = layout;
}

// Preview only renames things and returns; any purpose other than Preview or ExportPdf changes
// nothing.
void LabelSelectionDialog::setPurpose(Purpose purpose)
{
    m_purpose = purpose;
    if (purpose == Purpose::Preview) {
        setWindowTitle(QStringLiteral("Print Preview"));
        m_printButton->setText(QStringLiteral("&Preview"));
        m_printButton->setToolTip(QStringLiteral("Click to see the sheets as they will print"));
        return;
    }
    if (purpose != Purpose::ExportPdf)
        return;
    setWindowTitle(QStringLiteral("Export as PDF"));
    m_pageLabel->setText(QStringLiteral(" Select Labels To Export"));
    m_printButton->setText(QStringLiteral("&Export"));
    m_printButton->setToolTip(QStringLiteral("Click to choose the PDF file and write it"));
    // The copies are sheets of the file: a number of its own, no printer to set up.
    m_setupButton->hide();
    m_printerLabel->hide();
    auto *copiesLabel = new QLabel(QStringLiteral("C&opies:"), m_buttonBar);
    copiesLabel->setGeometry(101, 4, 74, 14);
    m_copiesSpin = new QSpinBox(m_buttonBar);
    m_copiesSpin->setObjectName(QStringLiteral("copiesSpin"));
    m_copiesSpin->setRange(1, 999);
    m_copiesSpin->setToolTip(QStringLiteral("Each copy is a page of the file"));
    m_copiesSpin->setGeometry(101, 19, 74, 22);
    copiesLabel->setBuddy(m_copiesSpin);
    // Above the button bar, which moves down to make room.
    setFixedSize(width(), height() + 22);
    m_buttonBar->move(0, height() - m_buttonBar->height());
    m_applyNudgesCheck = new QCheckBox(QStringLiteral("Apply the printer &nudges"), this);
    m_applyNudgesCheck->setObjectName(QStringLiteral("applyNudgesCheck"));
    m_applyNudgesCheck->setToolTip(
        QStringLiteral("Move the labels as the printer fine tuning moves them on paper; off: the layout's own places"));
    m_applyNudgesCheck->setGeometry(69, m_buttonBar->y() - 22, 220, 20);
}

// The copies box exists only for ExportPdf; otherwise the count comes from the last accepted Setup
// dialog.
int LabelSelectionDialog::copies() const
{
    return m_copiesSpin ? m_copiesSpin->value() : m_copies;
}

// False whenever there is no check box, that is for any purpose other than ExportPdf.
bool LabelSelectionDialog::applyNudges() const
{
    return m_applyNudgesCheck && m_applyNudgesCheck->isChecked();
}

// Slot 0 of choice.labels is left unset: the dialog's label i goes to slot i + 1, and the
// static_assert keeps both flag counts equal. For printing and preview the nudges are always
// passed; for export only when the check box is on, otherwise they stay as PrintChoice sets them.
PrintChoice LabelSelectionDialog::choice(const PrinterNudges &printerNudges) const
{
    static_assert(PrintChoice::FlagCount == FlagCount);
    PrintChoice choice;
    for (std::size_t i = 0; i + 1 < choice.labels.size(); ++i)
        choice.labels[i + 1] = m_labelChecked[i];
    choice.copies = copies();
    if (m_purpose != Purpose::ExportPdf || applyNudges())
        choice.nudges = printerNudges;
    return choice;
}

// Converts thousandths of an inch to miniature pixels at the screen's resolution; the int() cast
// drops any fraction of a thousandth first.
int LabelSelectionDialog::m(double thousandths) const
{
    return miniaturePixels(int(thousandths), m_screenPpi);
}

// The product is taken in 64 bits so large counts cannot overflow int, then capped at FlagCount;
// e.g. 3 across by 10 down gives 30, and a zero or negative count gives 0.
int LabelSelectionDialog::labelCount() const
{
    if (m_layout.numberAcross <= 0 || m_layout.numberDown <= 0)
        return 0;
    return int(std::min<qint64>(qint64(m_layout.numberAcross) * m_layout.numberDown, FlagCount));
}

// The page panel only grows: wider for pages past 8500 thousandths, taller past 11000. This runs
// on every Show and activation, but later runs find the bar already placed and grow nothing
// further.
void LabelSelectionDialog::startUp()
{
    if (m_layout.pageWidth > 8500)
        m_pagePanel->resize(m(m_layout.pageWidth) + 20, m_pagePanel->height());
    if (m_layout.pageHeight > 11000)
        m_pagePanel->resize(m_pagePanel->width(),
                            m(m_layout.pageHeight) + 20 + m_pageLabel->height() + m_pageBottomPanel->height());
    // The printer's name, the nudges check box of a PDF and the buttons go below the
    // miniature, the dialog growing when a tall page made that longer.
    const int below = std::max(m_printerLabel->y(), m_pagePanel->geometry().bottom() + 1);
    m_printerLabel->move(m_printerLabel->x(), below);
    const int barTop = below + 18 + (m_applyNudgesCheck ? 22 : 0);
    if (barTop > m_buttonBar->y()) {
        setFixedSize(width(), height() + barTop - m_buttonBar->y());
        m_buttonBar->move(0, barTop);
        if (m_applyNudgesCheck)
            m_applyNudgesCheck->move(m_applyNudgesCheck->x(), barTop - 22);
    }
    determineRectangles();
}

// Rectangles are offset by 10 pixels to sit inside the page outline paintMiniature draws at (10,
// 10).
void LabelSelectionDialog::determineRectangles()
{
    const int halfAcross = m_layout.numberAcross / 2;
    const int halfDown = m_layout.numberDown / 2;
    const int count = labelCount();
    for (int r = 0; r < m_layout.numberDown; ++r) {
        for (int c = 0; c < m_layout.numberAcross; ++c) {
            const qint64 i = qint64(r) * m_layout.numberAcross + c;
            // Indices only increase, so once one reaches the count no later cell is needed and all
            // loops end.
            if (i >= count)
                return;
            int left = m(m_layout.leftMargin) + 10 + c * m(m_layout.horizontalPitch);
            // Columns past the first half get the column gap; e.g. 3 across gives halfAcross 1, so
            // the second and third columns shift.
            if (c + 1 > halfAcross && m_layout.columnGap > 0)
                left += m(m_layout.columnGap);
            int top = m(m_layout.topMargin) + 10 + r * m(m_layout.verticalPitch);
            if (r + 1 > halfDown && m_layout.rowGap > 0)
                top += m(m_layout.rowGap);
            m_labelRects[std::size_t(i)] =
                CellRect{left, top, left + m(m_layout.labelWidth), top + m(m_layout.labelHeight)};
        }
    }
}

// Rectangles are stored with exclusive right and bottom edges, hence the minus one.
void LabelSelectionDialog::fillLabelRect(QPainter &painter, const CellRect &rect, bool selected) const
{
    painter.setPen(Qt::black);
    painter.setBrush(selected ? SelectedColour : QColor(Qt::white));
    // The outline covers the left and top edges and stops one pixel short of the right
    // and bottom ones.
    painter.drawRect(QRect(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1));
}

// Runs only from the miniature's paint event in eventFilter, since a QPainter on a widget works
// only while that widget is painting.
void LabelSelectionDialog::paintMiniature()
{
    QPainter painter(m_miniature);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawRect(QRect(10, 10, m(m_layout.pageWidth) - 1, m(m_layout.pageHeight) - 1));
    for (int i = 0; i < labelCount(); ++i)
        fillLabelRect(painter, m_labelRects[std::size_t(i)], m_labelChecked[std::size_t(i)]);
}

// Each row loop ends at its first hit or at the label count, but the remaining rows are still
// searched, so overlapping rectangles in different rows all toggle. Any change repaints at once.
void LabelSelectionDialog::onMiniatureClicked(QPoint point)
{
    bool changed = false;
    for (int r = 0; r < m_layout.numberDown; ++r) {
        for (int c = 0; c < m_layout.numberAcross; ++c) {
            const qint64 i = qint64(r) * m_layout.numberAcross + c;
            if (i >= labelCount())
                break;
            if (m_labelRects[std::size_t(i)].contains(point)) {
                m_labelChecked[std::size_t(i)] = !m_labelChecked[std::size_t(i)];
                changed = true;
                break; // the rest of this row is not searched
            }
        }
    }
    if (changed)
        m_miniature->repaint();
}

// Bounded by FlagCount, not by the page's label count; indices out of range are ignored.
void LabelSelectionDialog::setLabelChecked(int index, bool checked)
{
    if (index >= 0 && index < FlagCount)
        m_labelChecked[std::size_t(index)] = checked;
}

// Only the page's labels change; update() schedules a repaint instead of painting now.
void LabelSelectionDialog::selectAll()
{
    for (int i = 0; i < labelCount(); ++i)
        m_labelChecked[std::size_t(i)] = true;
    m_miniature->update();
}

void LabelSelectionDialog::selectNone()
{
    for (int i = 0; i < labelCount(); ++i)
        m_labelChecked[std::size_t(i)] = false;
    m_miniature->update();
}

bool LabelSelectionDialog::anyChecked() const
{
    for (int i = 0; i < labelCount(); ++i) {
        if (m_labelChecked[std::size_t(i)])
            return true;
    }
    return false;
}

// A label counts only when it is checked and its m_labelEmpty flag is clear.
bool LabelSelectionDialog::anyCheckedWithText() const
{
    for (int i = 0; i < labelCount(); ++i) {
        if (m_labelChecked[std::size_t(i)] && !m_labelEmpty[std::size_t(i)])
            return true;
    }
    return false;
}

// The dialog closes as accepted only when some checked label is not empty; otherwise it informs
// the user and stays open.
void LabelSelectionDialog::printChosen()
{
    if (!anyChecked())
        inform(QStringLiteral("Need at least one label selected"));
    else if (!anyCheckedWithText())
        inform(QStringLiteral("Nothing to print: the chosen labels are empty"));
    else
        accept();
}

// Printing to a file and all page-choice options are turned off. The copy count is taken only when
// the dialog is accepted, while the printer name is refreshed in either case.
void LabelSelectionDialog::setUpPrinter()
{
    QPrintDialog dialog(&m_printer, this);
    dialog.setObjectName(QStringLiteral("printerDialog"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (Prompts::current().runDialog(dialog) == QDialog::Accepted)
        m_copies = m_printer.copyCount();
    showPrinterName();
}

void LabelSelectionDialog::cancel()
{
    reject();
}

void LabelSelectionDialog::showHelp()
{
    showHelpContext(1002);
}

// Presses and double-clicks are both consumed as clicks, so the second press of a double-click
// toggles the label back.
bool LabelSelectionDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_miniature) {
        if (event->type() == QEvent::Paint) {
            paintMiniature();
            return true;
        }
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick) {
            onMiniatureClicked(static_cast<QMouseEvent *>(event)->position().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// startUp runs before the base handler, so the layout and rectangles are current before the dialog
// is shown or painted.
bool LabelSelectionDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show)
        startUp();
    return QDialog::event(event);
}
