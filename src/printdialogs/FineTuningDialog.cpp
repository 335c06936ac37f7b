/*
 * A fixed-size dialog that edits four printer nudges in thousandths of an inch: top margin, left
 * margin, vertical and horizontal spacing. The values are kept in m_values and shown in bold
 * labels. Each panel's SpinButtonPair steps one value by one within ±Limit, and Default zeroes all
 * four. When setCalibration supplies a layout, and for printing also a printer, Test Print and
 * Preview render a calibration sheet with the working values. The measurement strip turns the
 * crosses measured on that print into new nudges, relative to the values the sheet was printed
 * with. The constructor builds every widget before initialize, showValues and
 * updateCalibrationControls use them.
 */
#include "printdialogs/FineTuningDialog.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>

#include <cmath>

#include "widgetbase/CommandGuard.h"
#include "widgetbase/Cursors.h"
#include "widgetbase/Help.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/Prompts.h"
#include "printing/CalibrationSheet.h"
#include "printdialogs/PrintPreviewDialog.h"
#include "printing/SheetPreview.h"
#include "printdialogs/SpinButtonPair.h"

namespace {

// Object names, captions and tooltips of one nudge panel, as Latin-1 text.
struct PanelText
{
    const char *panel;
    const char *titleLabel;
    const char *title;
    const char *valueLabel;
    const char *spinner;
    const char *descriptionLabel;
    const char *description;
    const char *hint;
};

// Index 0 to 3: top margin, left margin, vertical spacing, horizontal spacing, the same order as
// m_values and the constructor's handler table.
const std::array<PanelText, 4> Panels{{
    {"topMarginPanel", "topMarginTitle", "Top Margin nudge", "topMarginValue", "topMarginSpinner", "topMarginDescription",
     "Increase or decrease to adjust where vertical printing starts. ",
     "Click here to increase (down arrow) or decrease\r(up arrow) the Top Margin nudge"},
    {"leftMarginPanel", "leftMarginTitle", "Left Margin nudge", "leftMarginValue", "leftMarginSpinner", "leftMarginDescription",
     "Increase or decrease to adjust where horizontal printing starts. ",
     "Click here to increase (down arrow) or decrease\r(up arrow) the Left Margin nudge"},
    {"verticalSpacingPanel", "verticalSpacingTitle", "Vertical Spacing", "verticalSpacingValue", "verticalSpacingSpinner", "verticalSpacingDescription",
     "Increase or decrease to adjust vertical spacing between labels. (You may need to adjust "
     "this if printing \"creeps\" between the top and bottom labels.)",
     "Click here to increase (down arrow) or decrease\r(up arrow) the vertical spacing between labels"},
    {"horizontalSpacingPanel", "horizontalSpacingTitle", "Horizontal Spacing", "horizontalSpacingValue", "horizontalSpacingSpinner", "horizontalSpacingDescription",
     "Increase or decrease to adjust horizontal spacing between labels ",
     "Click here to increase (down arrow) or decrease\r(up arrow) the horizontal spacing between labels"},
}};

// Top-left corners of the 222 by 135 panels, two per row; the rows start at 9 and 147, so the
// second row ends at 282.
const std::array<QPoint, 4> PanelPositions{QPoint(16, 9), QPoint(243, 9), QPoint(15, 147), QPoint(243, 147)};

// The four nudge panels end at 282; the measurement strip sits between them and the
// bottom bar, which stays 53 high at the bottom.
constexpr int DialogWidth = 480;
constexpr int MeasureTop = 285;
constexpr int MeasureHeight = 72;
constexpr int BarHeight = 53;
// 285 + 72 + 5 + 53 = 415: the strip ends at 357, then a 5-pixel gap before the bar begins at 362.
constexpr int DialogHeight = MeasureTop + MeasureHeight + 5 + BarHeight;

// The largest offset a measurement field takes: an inch either way.
constexpr int MostOffset = 1000;

// Name and tooltip of one measurement field; 0 and 1 are the first label's right and down offsets,
// 2 and 3 the last label's, the order measuredOffsets passes to CalibrationOffsets.
struct OffsetField
{
    const char *name;
    const char *hint;
};

const std::array<OffsetField, 4> OffsetFields{{
    {"firstCrossRight", "How far the first label's printed cross lies right of the label's corner (left: negative)"},
    {"firstCrossDown", "How far the first label's printed cross lies below the label's corner (above: negative)"},
    {"lastCrossRight", "How far the last label's printed cross lies right of the label's corner (left: negative)"},
    {"lastCrossDown", "How far the last label's printed cross lies below the label's corner (above: negative)"},
}};

QString latin1Text(const char *latin1)
{
    return QString::fromLatin1(latin1);
}

// Qt shows a carriage return in a tooltip as nothing; the break it stands for is kept.
QString hintText(const char *latin1)
{
    return latin1Text(latin1).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

// Each bar button is 89 by 33 at y 9 and never becomes default on focus, so Enter presses Ok, the
// one default button.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, int x, const char *hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(latin1Text(name));
    button->setGeometry(x, 9, 89, 33);
    if (hint)
        button->setToolTip(latin1Text(hint));
    button->setAutoDefault(false);
    return button;
}

} // namespace

FineTuningDialog::FineTuningDialog(const PrinterNudges &nudges, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fineTuningDialog"));
    setWindowTitle(QStringLiteral("Printer Fine-Tuning"));
    // Only a title in the title bar, no close button; the dialog is left through its own buttons
    // or Escape.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    setFont(font);
    setFixedSize(DialogWidth, DialogHeight);

    using Handler = void (FineTuningDialog::*)();
    // The down arrow increases and the up arrow decreases, as the panel tooltips say, so
    // downClicked is paired with the increase handler.
    const std::array<std::pair<Handler, Handler>, 4> handlers{{
        {&FineTuningDialog::increaseTopMargin, &FineTuningDialog::decreaseTopMargin},
        {&FineTuningDialog::increaseLeftMargin, &FineTuningDialog::decreaseLeftMargin},
        {&FineTuningDialog::increaseVerticalSpacing, &FineTuningDialog::decreaseVerticalSpacing},
        {&FineTuningDialog::increaseHorizontalSpacing, &FineTuningDialog::decreaseHorizontalSpacing},
    }};
    for (int i = 0; i < 4; ++i) {
        SpinButtonPair *spinner = buildPanel(i, PanelPositions[std::size_t(i)]);
        connect(spinner, &SpinButtonPair::downClicked, this, handlers[std::size_t(i)].first);
        connect(spinner, &SpinButtonPair::upClicked, this, handlers[std::size_t(i)].second);
    }

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("buttonBar"));
    bar->setGeometry(0, DialogHeight - BarHeight, DialogWidth, BarHeight);
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Raised);
    QPushButton *ok = button(bar, "okButton", QStringLiteral("Ok"), 10, "Click to save changes");
    ok->setDefault(true);
    QPushButton *cancel = button(bar, "cancelButton", QStringLiteral("Cancel"), 104, "Click to cancel changes");
    QPushButton *defaults = button(bar, "defaultButton", QStringLiteral("Default"), 197,
                                   "Click to revert to defaults (no adjustments)");
    QPushButton *help = button(bar, "helpButton", QStringLiteral("Help"), 363, nullptr);
    // In the free space between Default and Help.
    m_testPrintButton = button(bar, "testPrintButton", QStringLiteral("Test Print"), 290,
                               "Print a calibration sheet with these settings");
    // Test Print over its preview.
    m_testPrintButton->setGeometry(290, 4, 69, 22);
    // Test Print and Preview start at the bar's usual size and are then shrunk to half height, one
    // above the other, in the gap between Default (ending at 286) and Help (starting at 363).
    m_previewButton = button(bar, "previewButton", QStringLiteral("Preview"), 290,
                             "See the calibration sheet as it will print");
    m_previewButton->setGeometry(290, 28, 69, 21);
    connect(ok, &QPushButton::clicked, this, &FineTuningDialog::acceptNudges);
    connect(cancel, &QPushButton::clicked, this, &FineTuningDialog::rejectNudges);
    connect(defaults, &QPushButton::clicked, this, &FineTuningDialog::resetNudges);
    connect(help, &QPushButton::clicked, this, &FineTuningDialog::showHelp);
    // The same help context, 1003, that showHelp opens.
    addHelpKey(this, 1003);
    // Only the two calibration commands are wrapped by guarded; testPrint can throw after
    // resetting the cursor.
    connect(m_testPrintButton, &QPushButton::clicked, this, guarded(this, &FineTuningDialog::testPrint));
    connect(m_previewButton, &QPushButton::clicked, this, guarded(this, &FineTuningDialog::previewTestPrint));
    buildMeasurePanel();

    // initialize fills m_values and m_printedWith before showValues writes the labels. Until
    // setCalibration is called there is no layout, so the calibration controls start disabled.
    initialize(nudges);
    showValues();
    updateCalibrationControls();
}

void FineTuningDialog::buildMeasurePanel()
{
    m_measurePanel = new QFrame(this);
    m_measurePanel->setObjectName(QStringLiteral("measurePanel"));
    // Spans x 15 to 465 and y 285 to 357, below both rows of panels.
    m_measurePanel->setGeometry(15, MeasureTop, 450, MeasureHeight);
    m_measurePanel->setFrameShape(QFrame::Panel);
    m_measurePanel->setFrameShadow(QFrame::Raised);
    m_measurePanel->setLineWidth(2);

    auto *title = new QLabel(QStringLiteral("Measured on the test print: each cross from its label's corner"),
                             m_measurePanel);
    title->setObjectName(QStringLiteral("measureTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setForegroundRole(QPalette::HighlightedText);
    title->setBackgroundRole(QPalette::Highlight);
    title->setGeometry(2, 2, 446, 14);

    const auto caption = [this](const QString &text, int x, int y, int width) {
        auto *label = new QLabel(text, m_measurePanel);
        label->setGeometry(x, y, width, 22);
        return label;
    };
    for (int row = 0; row < 2; ++row) {
        // Rows at y 21 and 46; the fields sit at x 112 and 210, each followed by its unit caption
        // at 178 and 276.
        const int y = 21 + row * 25;
        caption(row == 0 ? QStringLiteral("First label's cross:") : QStringLiteral("Last label's cross:"), 8, y, 102);
        for (int axis = 0; axis < 2; ++axis) {
            // Row 1, axis 0 gives index 2: the last label's rightward offset.
            const std::size_t index = std::size_t(row * 2 + axis);
            auto *field = new QDoubleSpinBox(m_measurePanel);
            field->setObjectName(latin1Text(OffsetFields[index].name));
            field->setToolTip(latin1Text(OffsetFields[index].hint));
            field->setGeometry(112 + axis * 98, y, 62, 22);
            field->setDecimals(0);
            // Fields start in thousandths of an inch: whole numbers within ±1000, one inch either
            // way.
            field->setRange(-MostOffset, MostOffset);
            field->setAlignment(Qt::AlignRight);
            // The dialog sees these fields' keys first, so Enter can compute instead of reaching
            // Ok (see eventFilter).
            field->installEventFilter(this);
            m_offsetFields[index] = field;
            caption(axis == 0 ? QStringLiteral("right") : QStringLiteral("down"), 178 + axis * 98, y, 30);
        }
    }

    m_unitBox = new QComboBox(m_measurePanel);
    m_unitBox->setObjectName(QStringLiteral("unitBox"));
    // Index 0 is thousandths and 1 millimetres. setMeasureUnit compares the index with Millimetres
    // and writes m_unit back as the index, so the enum follows this order.
    m_unitBox->addItems({QStringLiteral("1/1000 inch"), QStringLiteral("mm")});
    m_unitBox->setToolTip(QStringLiteral("The unit of the measured offsets"));
    m_unitBox->setGeometry(346, 21, 96, 22);
    // A change of unit converts the four values already entered rather than reinterpreting the
    // numbers.
    connect(m_unitBox, &QComboBox::currentIndexChanged, this, &FineTuningDialog::setMeasureUnit);

    auto *compute = new QPushButton(QStringLiteral("Compute"), m_measurePanel);
    compute->setObjectName(QStringLiteral("computeButton"));
    compute->setToolTip(QStringLiteral("Set the four nudges from these offsets; Ok keeps them"));
    compute->setGeometry(346, 46, 96, 22);
    compute->setAutoDefault(false);
    connect(compute, &QPushButton::clicked, this, &FineTuningDialog::computeNudges);
}

void FineTuningDialog::setCalibration(const LabelLayout *layout, QPrinter *printer)
{
    // The layout is copied, so the caller's object need not outlive the dialog. The printer is
    // only pointed to and must stay valid while the dialog can print.
    if (layout)
        m_layout = *layout;
    else
        m_layout.reset();
    m_printer = printer;
    updateCalibrationControls();
}

void FineTuningDialog::updateCalibrationControls()
{
    // Printing needs a layout and a printer. Preview and measuring need only the layout, since
    // previewTestPrint falls back on a PDF printer.
    m_testPrintButton->setEnabled(m_layout && m_printer);
    m_previewButton->setEnabled(m_layout.has_value());
    m_measurePanel->setEnabled(m_layout.has_value());
    // With one column (one row) the last label's cross tells nothing about the spacing.
    m_offsetFields[2]->setEnabled(m_layout && m_layout->numberAcross > 1);
    m_offsetFields[3]->setEnabled(m_layout && m_layout->numberDown > 1);
}

SpinButtonPair *FineTuningDialog::buildPanel(int index, const QPoint &at)
{
    const PanelText &text = Panels[std::size_t(index)];
    auto *panel = new QFrame(this);
    panel->setObjectName(latin1Text(text.panel));
    // The description fills the bottom of the 135-high panel: y = 135 - 2 - 61 = 72, 61 high.
    panel->setGeometry(at.x(), at.y(), 222, 135);
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Raised);
    panel->setLineWidth(2);

    auto *title = new QLabel(latin1Text(text.title), panel);
    title->setObjectName(latin1Text(text.titleLabel));
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    title->setForegroundRole(QPalette::HighlightedText);
    title->setBackgroundRole(QPalette::Highlight);
    title->setGeometry(2, 2, 218, 14);

    auto *value = new QLabel(panel);
    value->setObjectName(latin1Text(text.valueLabel));
    QFont bold(QStringLiteral("Arial"));
    bold.setPixelSize(16);
    bold.setBold(true);
    value->setFont(bold);
    // The value is drawn black whatever the palette's text colour.
    QPalette black = value->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    value->setPalette(black);
    value->setGeometry(44, 35, 137, 19);
    m_valueLabels[std::size_t(index)] = value;

    auto *spinner = new SpinButtonPair(panel);
    spinner->setObjectName(latin1Text(text.spinner));
    spinner->setGeometry(10, 30, 23, 39);
    spinner->setToolTip(hintText(text.hint));

    auto *description = new QLabel(latin1Text(text.description), panel);
    description->setObjectName(latin1Text(text.descriptionLabel));
    description->setWordWrap(true);
    description->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    description->setGeometry(2, 135 - 2 - 61, 218, 61);
    return spinner;
}

void FineTuningDialog::initialize(const PrinterNudges &nudges)
{
    // Same order as the panels: top margin, left margin, vertical spacing, horizontal spacing.
    m_values = {nudges.topMarginNudge, nudges.leftMarginNudge, nudges.verticalSpacing, nudges.horizontalSpacing};
    // Until a test print succeeds, the stored nudges count as what the sheet was printed with, so
    // computeNudges measures from them.
    m_printedWith = nudges;
}

PrinterNudges FineTuningDialog::workingValues() const
{
    return PrinterNudges{m_values[0], m_values[1], m_values[2], m_values[3]};
}

QString FineTuningDialog::valueText(int value)
{
    // A hand-edited preferences file may hold a value beyond the limits: it is shown as
    // it is, since it is what the next print run will use.
    if (value < 0)
        return QStringLiteral("Decrease by ") + QString::number(-qint64(value)) + QStringLiteral("/1000\"");
    if (value == 0)
        return QStringLiteral("None");
    // E.g. 7 reads "Increase by 7/1000\"".
    return QStringLiteral("Increase by ") + QString::number(value) + QStringLiteral("/1000\"");
}

void FineTuningDialog::showValues()
{
    for (std::size_t i = 0; i < m_values.size(); ++i) {
        QLabel *label = m_valueLabels[i];
        label->setText(valueText(m_values[i]));
        // The label grows with its text, as the designed 137 pixels hold only the
        // shorter texts in this font.
        label->resize(std::max(137, label->sizeHint().width()), 19);
    }
}

void FineTuningDialog::stepNudge(int index, int delta)
{
    int &value = m_values[std::size_t(index)];
    // One step whatever delta's size, ignored at ±Limit. A value already beyond the limit from the
    // file can only move back toward it.
    if (delta > 0 && value < Limit)
        ++value;
    else if (delta < 0 && value > -Limit)
        --value;
    showValues();
}

void FineTuningDialog::acceptNudges()
{
    // Neither Ok nor Cancel touches m_values; what is kept is up to the code that ran the dialog.
    done(QDialog::Accepted);
}

void FineTuningDialog::rejectNudges()
{
    done(QDialog::Rejected);
}

void FineTuningDialog::resetNudges()
{
    // Zeroes the four working values; the measurement fields and m_printedWith stay as they are.
    m_values = {};
    showValues();
}

void FineTuningDialog::showHelp()
{
    showHelpContext(1003);
}

void FineTuningDialog::testPrint()
{
    // Checked here too, since the preview's print callback calls this directly.
    if (!m_layout || !m_printer)
        return;
    const PrinterNudges working = workingValues();
    hourglassCursor();
    // The cursor is reset on failure as well before the exception goes on. m_printedWith is set
    // only after printOn returns, so a failed print leaves measurements referred to the previous
    // sheet.
    try {
        CalibrationSheet::printOn(*m_printer, *m_layout, working);
    } catch (...) {
        defaultCursor();
        throw;
    }
    defaultCursor();
    // From now on Compute refers measurements to the sheet just printed.
    m_printedWith = working;
}

void FineTuningDialog::previewTestPrint()
{
    if (!m_layout)
        return;
    // With no printer, a local high-resolution printer set up for PDF supplies the page metrics;
    // it lives only for this call, as does the preview.
    QPrinter paper(QPrinter::HighResolution);
    if (!m_printer)
        setUpPdfPrinter(paper);
    QPrinter &device = m_printer ? *m_printer : paper;
    PrintPreviewDialog dialog(SheetPreview(CalibrationSheet::document(*m_layout, workingValues()),
                                           printerMetricsFor(device, *m_layout)),
                              this);
    if (m_printer) {
        // Printing from the preview runs testPrint with the working values at that moment; an
        // exception from it propagates, otherwise true is returned.
        dialog.setPrint([this] {
            testPrint();
            return true;
        });
    } else {
        // Without a printer the print action gets an empty callback and this text instead.
        dialog.setPrint({}, QStringLiteral("No printer is available"));
    }
    centerWindow(&dialog);
    // Run through the current Prompts, like the other dialogs.
    Prompts::current().runDialog(dialog);
}

CalibrationOffsets FineTuningDialog::measuredOffsets() const
{
    std::array<int, 4> thousandths{};
    for (std::size_t i = 0; i < m_offsetFields.size(); ++i) {
        const double value = m_offsetFields[i]->value();
        // Millimetre entries are converted to whole thousandths; thousandth entries are rounded to
        // the nearest whole.
        thousandths[i] = m_unit == Millimetres ? thousandthsFromMillimetres(value) : int(std::lround(value));
    }
    return CalibrationOffsets{thousandths[0], thousandths[1], thousandths[2], thousandths[3]};
}

void FineTuningDialog::setMeasureUnit(int unit)
{
    // Reads the fields in the old unit before m_unit changes, then writes them back in the new
    // one.
    const CalibrationOffsets offsets = measuredOffsets();
    const std::array<int, 4> thousandths{offsets.firstX, offsets.firstY, offsets.lastX, offsets.lastY};
    m_unit = unit == Millimetres ? Millimetres : Thousandths;
    // Keeps the combo box in step when this is called directly; from the box's own signal the
    // index already matches, so no second change is signalled.
    if (m_unitBox->currentIndex() != m_unit)
        m_unitBox->setCurrentIndex(m_unit);
    for (std::size_t i = 0; i < m_offsetFields.size(); ++i) {
        QDoubleSpinBox *field = m_offsetFields[i];
        if (m_unit == Millimetres) {
            // Decimals and range change before setValue, so the converted value is not clamped to
            // the old unit's range or rounded to its precision.
            const double most = millimetresFromThousandths(MostOffset);
            field->setDecimals(2);
            field->setRange(-most, most);
            field->setSingleStep(0.1);
            field->setValue(millimetresFromThousandths(thousandths[i]));
        } else {
            field->setDecimals(0);
            field->setRange(-MostOffset, MostOffset);
            field->setSingleStep(1);
            field->setValue(thousandths[i]);
        }
    }
}

void FineTuningDialog::computeNudges()
{
    if (!m_layout)
        return;
    const PrinterNudges computed =
        nudgesFromOffsets(m_printedWith, measuredOffsets(), m_layout->numberAcross, m_layout->numberDown);
    // Both margins always come from the measurement.
    m_values[0] = computed.topMarginNudge;
    m_values[1] = computed.leftMarginNudge;
    // A spacing the layout gives no measurement for keeps its working value.
    if (m_layout->numberDown > 1)
        m_values[2] = computed.verticalSpacing;
    if (m_layout->numberAcross > 1)
        m_values[3] = computed.horizontalSpacing;
    showValues();
}

void FineTuningDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The labels are refreshed when shown and on each activation (see event), their widths
    // recomputed from sizeHint each time.
    showValues();
}

bool FineTuningDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Enter in a measurement field computes from it rather than pressing Ok, which would
    // keep values the measurement has not yet gone into.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            for (QDoubleSpinBox *field : m_offsetFields) {
                if (watched == field) {
                    // interpretText commits the typed text first, so value() includes digits the
                    // field has not yet accepted.
                    field->interpretText();
                    computeNudges();
                    // Returning true swallows the key, so the default Ok button is not pressed.
                    return true;
                }
            }
        }
    }
    // Other keys and events, and Enter in any other child, go on as usual.
    return QDialog::eventFilter(watched, event);
}

bool FineTuningDialog::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate)
        showValues();
    return QDialog::event(event);
}
