/*
 * Shows a SheetPreview one sheet at a time as an image in a scroll area, with a bar for moving
 * between sheets, zooming, toggling label outlines, Print, Close and Help. Every change of sheet,
 * zoom or outline state goes through renderSheet. It turns the zoom into a dpi (fit the whole
 * sheet, fit its width, or a percentage of the screen's ppi), draws the sheet at that dpi times
 * the device pixel ratio, and then refreshes the bar through updateControls. The caller sets
 * outlines, copies and the print callback with setOutlines, setCopies and setPrint before running
 * the dialog. The first drawing happens in showEvent, and a resize redraws a fitted zoom once the
 * event loop has settled. Print runs the stored callback and closes the dialog only when that
 * callback returns true.
 */
#include "printdialogs/PrintPreviewDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

#include "widgetbase/CommandGuard.h"
#include "widgetbase/Help.h"
#include "platform/QuillaneError.h"
#include "platform/ScreenMetrics.h"

namespace {

// Grey ground around the sheet, on each side, in screen pixels.
constexpr int Ground = 12;
// The largest sheet image the zoom makes, in device pixels.
constexpr double MostImagePixels = 24e6;

// Builds an auto-raised tool button showing the style's standard icon; the parent owns it.
QToolButton *toolButton(QWidget *parent, const char *name, QStyle::StandardPixmap icon, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

// Builds an auto-raised tool button that shows text instead of an icon; the parent owns it.
QToolButton *textButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setAutoRaise(true);
    return button;
}

} // namespace

PrintPreviewDialog::PrintPreviewDialog(SheetPreview preview, QWidget *parent)
    : QDialog(parent)
    , m_preview(std::move(preview))
{
    setObjectName(QStringLiteral("printPreviewDialog"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint);
    buildControls();
    addHelpKey(this, PreviewHelpContext);

    // Tall enough for a sheet to be read whole, its width following the paper's.
    const QRect screen = (parent ? parent->screen() : QApplication::primaryScreen())->availableGeometry();
    const QSizeF paper = m_preview.paperInches();
    // Example: with a screen 1080 tall and letter paper (8.5 × 11, aspect about 0.773), height =
    // min(900, 972) = 900 and width = 695 + 24 + 40 = 759. That lies inside the range from 560 to
    // 90% of the screen width. Paper with no size falls back to an aspect of 0.77.
    const int height = std::min(900, screen.height() * 9 / 10);
    const double aspect = paper.isEmpty() ? 0.77 : paper.width() / paper.height();
    const int width = std::clamp(int(height * aspect) + 2 * Ground + 40, 560, screen.width() * 9 / 10);
    resize(width, height);
    fitSheetLabel();
    updateControls();
}

void PrintPreviewDialog::fitSheetLabel()
{
    // As wide as "Sheet N of N" is in its widest digits, so that no sheet number is cut
    // and the bar does not move from sheet to sheet.
    const int count = sheetCount();
    const int digits = int(QString::number(std::max(1, count)).size());
    // Example: with 12 sheets there are 2 digits, so the widths of "Sheet 12 of 12" and "Sheet 11
    // of 11" through "Sheet 99 of 99" are measured, because digit widths can differ in a font.
    // With 0 sheets one digit is assumed, and the count's own text is "No sheets".
    int widest = m_sheetLabel->fontMetrics().horizontalAdvance(sheetText(count, count));
    for (int digit = 1; digit <= 9; ++digit) {
        const int same = QString(digits, QLatin1Char(char('0' + digit))).toInt();
        widest = std::max(widest, m_sheetLabel->fontMetrics().horizontalAdvance(sheetText(same, same)));
    }
    const int margins = m_sheetLabel->contentsMargins().left() + m_sheetLabel->contentsMargins().right();
    // The minimum width is at least 100 pixels: the widest text, the label's side margins, and one
    // average character of slack.
    m_sheetLabel->setMinimumWidth(std::max(100, widest + margins + m_sheetLabel->fontMetrics().averageCharWidth()));
}

QString PrintPreviewDialog::sheetText(int sheet, int count)
{
    const QLocale locale;
    // Numbers are written in the current locale's digits. A count of 0 or less gives "No sheets"
    // whatever the sheet number is.
    return count > 0 ? QStringLiteral("Sheet %1 of %2").arg(locale.toString(sheet), locale.toString(count))
                     : QStringLiteral("No sheets");
}

void PrintPreviewDialog::buildControls()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    auto *bar = new QHBoxLayout;
    column->addLayout(bar);

    m_firstButton = toolButton(this, "firstButton", QStyle::SP_MediaSkipBackward, QStringLiteral("First sheet"));
    m_previousButton = toolButton(this, "previousButton", QStyle::SP_MediaSeekBackward,
                                  QStringLiteral("Previous sheet (Page Up)"));
    m_sheetLabel = new QLabel(this);
    m_sheetLabel->setObjectName(QStringLiteral("sheetLabel"));
    m_sheetLabel->setAlignment(Qt::AlignCenter);
    m_sheetLabel->setMinimumWidth(100);
    m_nextButton = toolButton(this, "nextButton", QStyle::SP_MediaSeekForward, QStringLiteral("Next sheet (Page Down)"));
    m_lastButton = toolButton(this, "lastButton", QStyle::SP_MediaSkipForward, QStringLiteral("Last sheet"));
    m_copiesLabel = new QLabel(this);
    m_copiesLabel->setObjectName(QStringLiteral("copiesLabel"));
    for (QWidget *w : std::initializer_list<QWidget *>{m_firstButton, m_previousButton, m_sheetLabel, m_nextButton,
                                                        m_lastButton, m_copiesLabel})
        bar->addWidget(w);
    bar->addSpacing(16);

    m_zoomOutButton = textButton(this, "zoomOutButton", QStringLiteral("\u2212"), QStringLiteral("Zoom out"));
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoomBox"));
    // Each item carries its zoom as data: the WholeSheet and SheetWidth values, or a percentage
    // from ZoomSteps. updateControls selects an item by finding that data, so m_zoom must be one
    // of these values.
    m_zoomBox->addItem(QStringLiteral("Whole sheet"), int(WholeSheet));
    m_zoomBox->addItem(QStringLiteral("Sheet width"), int(SheetWidth));
    for (int percent : ZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(percent), percent);
    m_zoomInButton = textButton(this, "zoomInButton", QStringLiteral("+"), QStringLiteral("Zoom in"));
    m_outlinesCheck = new QCheckBox(QStringLiteral("&Label outlines"), this);
    m_outlinesCheck->setObjectName(QStringLiteral("outlinesCheck"));
    m_outlinesCheck->setToolTip(QStringLiteral("Show where the labels are; the outlines are not printed"));
    // The outlines box stays hidden until setOutlines supplies a layout to outline.
    m_outlinesCheck->hide();
    bar->addWidget(m_zoomOutButton);
    bar->addWidget(m_zoomBox);
    bar->addWidget(m_zoomInButton);
    bar->addSpacing(16);
    bar->addWidget(m_outlinesCheck);
    bar->addStretch(1);

    m_printButton = new QPushButton(QIcon::fromTheme(QStringLiteral("document-print")), QStringLiteral("&Print"), this);
    m_printButton->setObjectName(QStringLiteral("printButton"));
    m_printButton->setAutoDefault(false);
    // Print stays disabled until setPrint supplies a callback, and Close is the default button, so
    // Enter closes the preview.
    m_printButton->setEnabled(false);
    m_closeButton = new QPushButton(QStringLiteral("&Close"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setDefault(true);
    m_helpButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Help"), this);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    m_helpButton->setAutoDefault(false);
    bar->addWidget(m_printButton);
    bar->addWidget(m_closeButton);
    bar->addWidget(m_helpButton);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setBackgroundRole(QPalette::Dark);
    m_scrollArea->setAlignment(Qt::AlignCenter);
    m_sheetView = new QLabel;
    m_sheetView->setObjectName(QStringLiteral("sheetView"));
    m_sheetView->setAlignment(Qt::AlignCenter);
    m_sheetView->setFrameShape(QFrame::Box);
    m_sheetView->setLineWidth(1);
    m_sheetView->setBackgroundRole(QPalette::Base);
    m_sheetView->setAutoFillBackground(true);
    m_scrollArea->setWidget(m_sheetView);
    column->addWidget(m_scrollArea, 1);

    // The keys act at once (a button's own shortcut clicks it a moment later).
    const auto key = [this](const QKeySequence &keys, void (PrintPreviewDialog::*command)()) {
        connect(new QShortcut(keys, this), &QShortcut::activated, this, command);
    };
    key(QKeySequence(Qt::Key_PageUp), &PrintPreviewDialog::showPreviousSheet);
    key(QKeySequence(Qt::Key_PageDown), &PrintPreviewDialog::showNextSheet);
    key(QKeySequence(Qt::CTRL | Qt::Key_Home), &PrintPreviewDialog::showFirstSheet);
    key(QKeySequence(Qt::CTRL | Qt::Key_End), &PrintPreviewDialog::showLastSheet);
    key(QKeySequence::ZoomIn, &PrintPreviewDialog::zoomIn);
    key(QKeySequence::ZoomOut, &PrintPreviewDialog::zoomOut);
    connect(m_firstButton, &QToolButton::clicked, this, &PrintPreviewDialog::showFirstSheet);
    connect(m_previousButton, &QToolButton::clicked, this, &PrintPreviewDialog::showPreviousSheet);
    connect(m_nextButton, &QToolButton::clicked, this, &PrintPreviewDialog::showNextSheet);
    connect(m_lastButton, &QToolButton::clicked, this, &PrintPreviewDialog::showLastSheet);
    connect(m_zoomOutButton, &QToolButton::clicked, this, &PrintPreviewDialog::zoomOut);
    connect(m_zoomInButton, &QToolButton::clicked, this, &PrintPreviewDialog::zoomIn);
    // activated fires only on a user's choice, so setCurrentIndex in updateControls does not feed
    // back into setZoom.
    connect(m_zoomBox, &QComboBox::activated, this,
            [this](int index) { setZoom(m_zoomBox->itemData(index).toInt()); });
    // setOutlinesShown ignores a state it already has, so the setChecked call in updateControls
    // does not cause a second drawing.
    connect(m_outlinesCheck, &QCheckBox::toggled, this, &PrintPreviewDialog::setOutlinesShown);
    connect(m_printButton, &QPushButton::clicked, this, guarded(this, &PrintPreviewDialog::printSheets));
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this, &PrintPreviewDialog::showHelp);
}

void PrintPreviewDialog::setOutlines(const LabelLayout &layout, const PrinterNudges &nudges)
{
    m_outlineLayout = layout;
    m_outlineNudges = nudges;
    m_outlinesCheck->show();
}

void PrintPreviewDialog::setCopies(int copies)
{
    // Counts below 1 are shown as 1.
    m_copies = std::max(1, copies);
    updateControls();
}

void PrintPreviewDialog::setPrint(std::function<bool()> print, const QString &whyNot)
{
    m_print = std::move(print);
    m_printButton->setEnabled(bool(m_print));
    m_printButton->setToolTip(m_print ? QStringLiteral("Print these sheets as shown") : whyNot);
}

void PrintPreviewDialog::showSheet(int index)
{
    // An index out of range, or the sheet already shown, is ignored without drawing. With no
    // sheets at all, every index is rejected.
    if (index < 0 || index >= sheetCount() || index == m_sheet)
        return;
    m_sheet = index;
    renderSheet();
}

void PrintPreviewDialog::setZoom(int zoom)
{
    // Zoom values other than the two fits and the ZoomSteps percentages are ignored, which keeps
    // m_zoom matching an item in the zoom box.
    if (zoom != WholeSheet && zoom != SheetWidth
        && std::find(ZoomSteps.begin(), ZoomSteps.end(), zoom) == ZoomSteps.end())
        return;
    m_zoom = zoom;
    renderSheet();
}

void PrintPreviewDialog::zoomIn()
{
    // The start is the percentage actually drawn, so zooming in from a fit also works. If the fit
    // draws at 63%, the result is the first step above 63.5. The half-percent margin keeps a step
    // equal to the current size from being picked again. This relies on ZoomSteps being in
    // ascending order, and nothing happens when no step is larger.
    const double now = effectivePercent();
    for (int step : ZoomSteps) {
        if (step > now + 0.5) {
            setZoom(step);
            return;
        }
    }
}

void PrintPreviewDialog::zoomOut()
{
    // Mirrors zoomIn: it walks the steps from the largest down and takes the first one more than
    // half a percent below the drawn size.
    const double now = effectivePercent();
    for (auto step = ZoomSteps.rbegin(); step != ZoomSteps.rend(); ++step) {
        if (*step < now - 0.5) {
            setZoom(*step);
            return;
        }
    }
}

void PrintPreviewDialog::setOutlinesShown(bool shown)
{
    // Turning outlines on is ignored until setOutlines has given a layout.
    if (shown == m_outlinesShown || (shown && !m_outlineLayout))
        return;
    m_outlinesShown = shown;
    renderSheet();
}

void PrintPreviewDialog::printSheets()
{
    // A callback that returns false leaves the preview open, for example after a question was
    // declined.
    if (!m_print)
        return;
    // The print has its own busy cursor or progress, after any question it asks.
    if (m_print())
        accept();
}

void PrintPreviewDialog::showHelp()
{
    showHelpContext(PreviewHelpContext);
}

double PrintPreviewDialog::effectivePercent() const
{
    // Example: at a screen ppi of 96, drawing at 48 dpi counts as 50%.
    return dpiFor(m_zoom) * 100.0 / screenPpi();
}

double PrintPreviewDialog::dpiFor(int zoom) const
{
    const QSizeF paper = m_preview.paperInches();
    if (paper.isEmpty())
        return 0;
    double dpi = 0;
    if (zoom == WholeSheet || zoom == SheetWidth) {
        // The fits leave the grey ground on each side. Sheet width also subtracts the vertical
        // scroll bar's width, because a sheet fitted to the width usually scrolls vertically.
        const QSize room = m_scrollArea->maximumViewportSize() - QSize(2 * Ground, 2 * Ground);
        const int scrollBar = m_scrollArea->verticalScrollBar()->sizeHint().width();
        dpi = zoom == SheetWidth ? (room.width() - scrollBar) / paper.width()
                                 : std::min(room.width() / paper.width(), room.height() / paper.height());
    } else {
        dpi = zoom * screenPpi() / 100.0;
    }
    const double ratio = devicePixelRatioF();
    // Example: letter paper covers 93.5 square inches, so at most sqrt(24e6 / 93.5) ≈ 506.6 device
    // dots per inch, or about 253.3 at a pixel ratio of 2. The result is never below 4 dpi, and
    // paper with no size gives 0.
    const double most = std::sqrt(MostImagePixels / (paper.width() * paper.height())) / ratio;
    return std::clamp(dpi, 4.0, most);
}

void PrintPreviewDialog::renderSheet()
{
    // m_dpi is kept so that resizeEvent can tell whether a fit really changed.
    m_dpi = dpiFor(m_zoom);
    const double ratio = devicePixelRatioF();
    SheetPreview::Overlay overlay;
    if (m_outlinesShown && m_outlineLayout) {
        // The overlay reads the stored layout and nudges at paint time. It is set only while
        // outlines are shown and a layout exists.
        overlay = [this](QPainter &painter, const PrinterMetrics &metrics) {
            paintLabelOutlines(painter, metrics, *m_outlineLayout, m_outlineNudges);
        };
    }
    try {
        // The image is drawn at device pixels and tagged with the ratio, so it appears at m_dpi in
        // logical pixels and stays sharp on high-density screens.
        m_image = m_preview.sheet(m_sheet, m_dpi * ratio, overlay);
        m_image.setDevicePixelRatio(ratio);
        m_sheetView->setPixmap(QPixmap::fromImage(m_image));
    } catch (const QuillaneError &error) {
        // If drawing fails, the image is cleared and the error message is shown in place of the
        // sheet.
        m_image = QImage();
        m_sheetView->setText(error.message());
    }
    // Resizes the label to its new pixmap or text so that the scroll area can scroll over it.
    m_sheetView->adjustSize();
    updateControls();
}

void PrintPreviewDialog::updateControls()
{
    const int count = sheetCount();
    // m_sheet counts from 0, while the bar shows sheets counting from 1.
    m_sheetLabel->setText(sheetText(m_sheet + 1, count));
    m_firstButton->setEnabled(m_sheet > 0);
    m_previousButton->setEnabled(m_sheet > 0);
    m_nextButton->setEnabled(m_sheet + 1 < count);
    m_lastButton->setEnabled(m_sheet + 1 < count);
    m_copiesLabel->setText(QStringLiteral("x ") + QLocale().toString(m_copies));
    m_copiesLabel->setToolTip(QStringLiteral("Each sheet prints %1 times").arg(QLocale().toString(m_copies)));
    // The copies mark appears only when each sheet prints more than once.
    m_copiesLabel->setVisible(m_copies > 1);
    m_zoomBox->setCurrentIndex(m_zoomBox->findData(m_zoom));
    const double percent = effectivePercent();
    // The same half-percent margin as in zoomIn and zoomOut disables each button exactly when it
    // would find no step.
    m_zoomInButton->setEnabled(percent + 0.5 < ZoomSteps.back());
    m_zoomOutButton->setEnabled(percent - 0.5 > ZoomSteps.front());
    m_outlinesCheck->setChecked(m_outlinesShown);
}

void PrintPreviewDialog::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    // The fits follow the window; the sheet is drawn again once the resizing settles.
    if (m_zoom == WholeSheet || m_zoom == SheetWidth)
        QTimer::singleShot(0, this, [this] {
            if (std::abs(dpiFor(m_zoom) - m_dpi) > 0.01)
                renderSheet();
        });
}

void PrintPreviewDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The keys are the sheet's from the start, as after a click into it: Page Up and Page
    // Down go from sheet to sheet, the arrows scroll.
    activateWindow();
    m_scrollArea->setFocus(Qt::ActiveWindowFocusReason);
    // The first drawing happens here, once the scroll area has been laid out at the dialog's size,
    // so the fits measure the real viewport; each showing of the dialog draws the sheet again.
    renderSheet();
}
