/*
 * Builds the controls, loads the opening barcode into them, and then rebuilds a Barcode from the
 * controls on every change, so the preview, module label, status line and OK button always reflect
 * the current settings. barcode() keeps the opened height and scale exactly when the user has left
 * those boxes alone for the same kind, because the boxes round what they show. m_showTextWanted
 * holds the text checkbox's choice while a kind without text has the box disabled. Heights are
 * stored in thousandths of an inch and shown in the dialog's units. The controls scroll inside an
 * area sized to the screen, and the buttons sit below it.
 */
#include "richtexteditor/BarcodeDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

#include "barcode/BarcodeEncoder.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/Help.h"
#include "richtext/BarcodeHints.h"
#include "richtexteditor/BarcodePreview.h"
#include "richtext/LabelBarcode.h"

namespace {

// Thousandths of an inch in a millimetre, about 39.37, so a 10 mm height is stored as 394.
constexpr double ThousandthsPerMillimetre = 1000.0 / 25.4;
// The scale the stored field keeps, percent of the kind's module width.
constexpr int MinScale = 10;
// Used both as the scale box's range and as the clamp in scalePercent, so a stored module width
// outside it opens at the nearest bound.
constexpr int MaxScale = 1000;
// Gives the height box a range of 0 to 10 in, or 0 to 254 mm.
constexpr int MaxHeightInches = 10;
// Longer data are no label's barcode; the stored field has room for them.
constexpr int MaxDataLength = 3000;
// Set on the status label only when the barcode is larger than the available size; every
// updatePreview clears it first.
const QString ErrorStyle = QStringLiteral("color: #b00020;");

// Metric locales get millimetres; every other measurement system gets inches.
BarcodeDialog::Units localeUnits()
{
    return QLocale().measurementSystem() == QLocale::MetricSystem ? BarcodeDialog::Units::Millimetres
                                                                  : BarcodeDialog::Units::Inches;
}

// The kinds with text under the bars: their example shows it.
bool kindHasText(BarcodeKind kind)
{
    // Draws the kind's example data with text turned on and checks whether the drawing has any
    // text; a kind whose example cannot be drawn counts as having none.
    Barcode example;
    example.kind = kind;
    example.data = barcodeExampleData(kind);
    example.showText = true;
    const std::optional<BarcodeDrawing> drawing = LabelBarcodes::drawing(example);
    return drawing && !drawing->texts.empty();
}

// Two lines, the hint and then the example; buildControls measures each line separately to size
// the label.
QString hintText(BarcodeKind kind)
{
    return barcodeDataHint(kind) + QStringLiteral(".\nExample: ") + barcodeExampleData(kind);
}

// A module width of zero or less means the kind's standard, shown as 100 %; otherwise it is a
// percentage of the standard. For example, with a standard of 33, a width of 66 gives 200, clamped
// to MinScale..MaxScale.
int scalePercent(const Barcode &barcode)
{
    if (barcode.moduleWidth <= 0)
        return 100;
    const int standard = barcodeKindInfo(barcode.kind).moduleWidth;
    return qBound(MinScale, int(std::lround(barcode.moduleWidth * 100.0 / standard)), MaxScale);
}

} // namespace

// Takes its units from the locale.
BarcodeDialog::BarcodeDialog(QWidget *parent, const Barcode &barcode, bool change)
    : BarcodeDialog(parent, barcode, change, localeUnits())
{
}

BarcodeDialog::BarcodeDialog(QWidget *parent, const Barcode &barcode, bool change, Units units)
    : QDialog(parent)
    , m_units(units)
    , m_original(barcode)
{
    setWindowTitle(change ? QStringLiteral("Barcode") : QStringLiteral("Insert Barcode"));
    // The controls must exist before the values are loaded; the signal connections are made only
    // after loading, so loading them does not trigger a preview for each box.
    buildControls();

    m_kindList->setCurrentIndex(qMax(0, m_kindList->findData(int(barcode.kind))));
    m_dataEdit->setText(barcode.data);
    m_heightBox->setValue(toUnits(barcode.height));
    m_scaleBox->setValue(scalePercent(barcode));
    m_rotationList->setCurrentIndex(m_rotationList->findData(rotationDegrees(barcode.rotation)));
    // Recorded after setValue, so this is the rounded value the box displays; barcode() compares
    // the box against it to tell whether the user changed the height.
    m_openedHeight = m_heightBox->value();
    // A kind without text shows the box unchecked; one with text checks it unless told not to.
    const bool hasText = kindHasText(barcode.kind);
    // For a kind without text the wanted choice starts as checked, so changing to a kind with text
    // turns the text on.
    m_showTextWanted = barcode.showText || !hasText;
    m_showTextBox->setChecked(hasText && barcode.showText);
    m_showTextBox->setEnabled(hasText);
    // Called directly because no connection exists yet; it fills in the hint and the first
    // preview.
    onKindChanged();
    // Runs after onKindChanged so the hint and status labels already hold the text they will be
    // sized with.
    fitControlsToScreen();

    // Setting the height to 0 shows the "Standard" special value.
    connect(m_kindList, &QComboBox::currentIndexChanged, this, [this] {
        // Heights differ from kind to kind: the new kind starts at its own.
        m_heightBox->setValue(0);
        onKindChanged();
    });
    connect(m_dataEdit, &QLineEdit::textChanged, this, &BarcodeDialog::updatePreview);
    connect(m_heightBox, &QDoubleSpinBox::valueChanged, this, &BarcodeDialog::updatePreview);
    connect(m_scaleBox, &QSpinBox::valueChanged, this, &BarcodeDialog::updatePreview);
    connect(m_showTextBox, &QCheckBox::toggled, this, &BarcodeDialog::updatePreview);
    connect(m_rotationList, &QComboBox::currentIndexChanged, this, &BarcodeDialog::updatePreview);
    connect(m_helpButton, &QPushButton::clicked, this, [] { showHelpContext(HelpContext); });
    addHelpKey(this, HelpContext);
    m_dataEdit->setFocus();
}

BarcodeDialog::~BarcodeDialog() = default;

void BarcodeDialog::buildControls()
{
    const bool inches = m_units == Units::Inches;
    m_kindList = new QComboBox(this);
    m_kindList->setObjectName(QStringLiteral("kindList"));
    for (const BarcodeKindInfo &info : barcodeKinds())
        m_kindList->addItem(QString::fromUtf8(info.name), int(info.kind));
    // Every kind is listed without the drop-down list needing to scroll.
    m_kindList->setMaxVisibleItems(int(barcodeKinds().size()));

    m_dataEdit = new QLineEdit(this);
    m_dataEdit->setObjectName(QStringLiteral("dataEdit"));
    m_dataEdit->setMaxLength(MaxDataLength);
    m_dataEdit->setMinimumWidth(360);
    m_hintLabel = new QLabel(this);
    m_hintLabel->setObjectName(QStringLiteral("hintLabel"));
    m_hintLabel->setForegroundRole(QPalette::PlaceholderText);
    m_hintLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // As wide as the longest hint, so that the dialog keeps its size from kind to kind.
    int hintWidth = 0;
    for (const BarcodeKindInfo &info : barcodeKinds()) {
        for (const QString &line : hintText(info.kind).split(QLatin1Char('\n')))
            hintWidth = qMax(hintWidth, m_hintLabel->fontMetrics().horizontalAdvance(line));
    }
    // A screen narrower than that (a small one at a high device pixel ratio) gets the
    // hints wrapped instead: the room beside the row captions and the scroll bar.
    constexpr int CaptionsAndMargins = 160;
    // Measured against the screen the dialog starts on; the minimum width is at least 100 pixels
    // even on the narrowest screen.
    const int room = screen()->availableGeometry().width() - CaptionsAndMargins;
    m_hintLabel->setWordWrap(true);
    m_hintLabel->setMinimumWidth(qMax(100, qMin(hintWidth, room)));

    m_heightBox = new QDoubleSpinBox(this);
    m_heightBox->setObjectName(QStringLiteral("heightBox"));
    // Inches get two decimals in steps of 0.05; millimetres get one decimal in steps of 1.
    m_heightBox->setDecimals(inches ? 2 : 1);
    m_heightBox->setSingleStep(inches ? 0.05 : 1.0);
    m_heightBox->setRange(0, inches ? MaxHeightInches : MaxHeightInches * 25.4);
    m_heightBox->setSuffix(inches ? QStringLiteral(" in") : QStringLiteral(" mm"));
    // Shown at the minimum value, 0, which barcode() stores as a height of 0.
    m_heightBox->setSpecialValueText(QStringLiteral("Standard"));
    m_scaleBox = new QSpinBox(this);
    m_scaleBox->setObjectName(QStringLiteral("scaleBox"));
    m_scaleBox->setRange(MinScale, MaxScale);
    m_scaleBox->setSingleStep(10);
    m_scaleBox->setSuffix(QStringLiteral(" %"));
    m_moduleLabel = new QLabel(this);
    m_moduleLabel->setObjectName(QStringLiteral("moduleLabel"));
    m_moduleLabel->setForegroundRole(QPalette::PlaceholderText);
    auto *scaleRow = new QHBoxLayout;
    scaleRow->addWidget(m_scaleBox);
    scaleRow->addWidget(m_moduleLabel, 1);
    m_showTextBox = new QCheckBox(QStringLiteral("Show the &text under the bars"), this);
    m_showTextBox->setObjectName(QStringLiteral("showTextBox"));
    m_rotationList = new QComboBox(this);
    m_rotationList->setObjectName(QStringLiteral("rotationList"));
    for (const int degrees : {0, 90, 180, 270})
        m_rotationList->addItem(QString::number(degrees) + QChar(0x00b0), degrees);

    m_preview = new BarcodePreview(this);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("statusLabel"));
    m_statusLabel->setWordWrap(true);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    m_okButton = buttons->button(QDialogButtonBox::Ok);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_helpButton = buttons->addButton(QDialogButtonBox::Help);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Kind:"), m_kindList);
    form->addRow(QStringLiteral("&Data:"), m_dataEdit);
    form->addRow(QString(), m_hintLabel);
    form->addRow(QStringLiteral("Bar &height:"), m_heightBox);
    auto *scaleLabel = new QLabel(QStringLiteral("&Scale:"), this);
    scaleLabel->setBuddy(m_scaleBox);
    form->addRow(scaleLabel, scaleRow);
    form->addRow(QString(), m_showTextBox);
    form->addRow(QStringLiteral("&Rotation:"), m_rotationList);
    // The controls scroll above the buttons where the screen is smaller than they need.
    auto *controls = new QWidget;
    controls->setObjectName(QStringLiteral("controls"));
    auto *column = new QVBoxLayout(controls);
    column->addLayout(form);
    column->addWidget(m_preview, 1);
    column->addWidget(m_statusLabel);
    m_controlsArea = new QScrollArea(this);
    m_controlsArea->setObjectName(QStringLiteral("controlsArea"));
    m_controlsArea->setFrameShape(QFrame::NoFrame);
    m_controlsArea->setWidgetResizable(true);
    m_controlsArea->setWidget(controls);
    // Takes the left, right and bottom margins from the controls' column so the buttons line up
    // with the controls above them; the top margin is 0 because the column already ends with its
    // own margin.
    m_buttonRow = new QVBoxLayout;
    m_buttonRow->setContentsMargins(column->contentsMargins().left(), 0, column->contentsMargins().right(),
                                    column->contentsMargins().bottom());
    m_buttonRow->addWidget(buttons);
    auto *dialogColumn = new QVBoxLayout(this);
    // No margins here, so the scroll area and its scroll bar reach the dialog's edges.
    dialogColumn->setContentsMargins(0, 0, 0, 0);
    dialogColumn->setSpacing(0);
    dialogColumn->addWidget(m_controlsArea, 1);
    dialogColumn->addLayout(m_buttonRow);
}

void BarcodeDialog::fitControlsToScreen()
{
    // The size the controls ask for with the kind's hint and message in them (wrapped
    // labels as tall as they are at that width), the screen permitting, with room for the
    // scroll bar that takes its width from them when the screen is too low for them.
    QWidget *controls = m_controlsArea->widget();
    // Until it is shown a widget's layout has not told it that its height follows its
    // width.
    controls->layout()->activate();
    // If the layout has no height-for-width, heightForWidth returns -1, so qMax keeps the plain
    // size hint.
    QSize controlsSize = controls->sizeHint().expandedTo(controls->minimumSizeHint());
    controlsSize.setHeight(qMax(controlsSize.height(), controls->heightForWidth(controlsSize.width())));
    // Added to the width in case the scroll bar appears, so it does not cover the controls.
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_controlsArea);
    fitToScreen(this,
                QSize(controlsSize.width() + scrollBar, controlsSize.height() + m_buttonRow->sizeHint().height()));
}

BarcodeKind BarcodeDialog::currentKind() const
{
    return BarcodeKind(m_kindList->currentData().toInt());
}

Barcode BarcodeDialog::barcode() const
{
    Barcode barcode;
    barcode.kind = currentKind();
    barcode.data = m_dataEdit->text();
    const bool sameKind = barcode.kind == m_original.kind;
    // Settings left as they were keep their exact value (the boxes round them).
    if (!barcodeTakesHeight(barcode.kind))
        barcode.height = 0;
    else if (sameKind && m_heightBox->value() == m_openedHeight)
        barcode.height = m_original.height;
    else
        barcode.height = toThousandths(m_heightBox->value());
    const int scale = m_scaleBox->value();
    if (sameKind && scale == scalePercent(m_original))
        barcode.moduleWidth = m_original.moduleWidth;
    else
        barcode.moduleWidth =
            scale == 100 ? 0 : qMax(1, int(std::lround(scale * barcodeKindInfo(barcode.kind).moduleWidth / 100.0)));
    if (m_showTextBox->isEnabled())
        barcode.showText = m_showTextBox->isChecked();
    else
        barcode.showText = sameKind && m_original.showText;
    // A rotation that rotationFromDegrees does not map falls back to Upright.
    barcode.rotation = rotationFromDegrees(m_rotationList->currentData().toInt()).value_or(BarcodeRotation::Upright);
    return barcode;
}

QString BarcodeDialog::message() const
{
    // Uses the status line while a barcode is shown or the preview has no message; otherwise uses
    // the preview's message, such as the encoder's error or the empty-data hint.
    return m_preview->showsBarcode() || m_preview->message().isEmpty() ? m_statusLabel->text()
                                                                        : m_preview->message();
}

void BarcodeDialog::setAvailableSize(QSize twips)
{
    m_available = twips;
    // Runs the preview again so the size check and the OK button reflect the new limit at once.
    updatePreview();
}

void BarcodeDialog::onKindChanged()
{
    const BarcodeKind kind = currentKind();
    m_hintLabel->setText(hintText(kind));
    m_heightBox->setEnabled(barcodeTakesHeight(kind));
    const bool hasText = kindHasText(kind);
    // Acts only when moving between a kind with text and a kind without; blocking the box's
    // signals stops toggled from triggering a preview before the box is in its new state.
    if (hasText != m_showTextBox->isEnabled()) {
        // Without text the box shows unchecked; the choice comes back with a kind that has it.
        const QSignalBlocker blocker(m_showTextBox);
        if (!hasText)
            m_showTextWanted = m_showTextBox->isChecked();
        m_showTextBox->setChecked(hasText && m_showTextWanted);
        m_showTextBox->setEnabled(hasText);
    }
    updatePreview();
}

void BarcodeDialog::updatePreview()
{
    const Barcode chosen = barcode();
    const double module = effectiveModuleWidth(chosen);
    // Multiplying by 1.44 (1440 twips to the inch over 1000) turns the module width, taken as
    // thousandths of an inch, into the twips that lengthText expects.
    m_moduleLabel->setText(QStringLiteral("module %1").arg(lengthText(module * 1.44, 1)));
    m_statusLabel->setStyleSheet(QString());
    m_statusLabel->clear();
    // Reset on every pass; only the placeholder path and a successful encoding set it back to
    // true, and the size check can clear it again.
    m_acceptable = false;
    QSize twips;
    if (chosen.data.isEmpty()) {
        // Empty data is not shown as an error, but OK stays disabled.
        m_preview->showMessage(QStringLiteral("Type the data to encode."), false);
    } else if (barcodeDataHasFields(chosen.data)) {
        // Data containing address-list fields are not encoded here; the status line gives the size
        // from the placeholder's display size.
        twips = LabelBarcodes::displaySizeTwips(chosen);
        m_preview->showPlaceholder(chosen, twips);
        m_statusLabel->setText(QStringLiteral("Filled in label by label from the address list; about %1 \u00d7 %2.")
                                   .arg(lengthText(twips.width()), lengthText(twips.height())));
        m_acceptable = true;
    } else {
        const BarcodeEncoding encoding = encodeBarcode(chosen);
        const std::optional<QSize> size = LabelBarcodes::sizeTwips(chosen);
        if (!encoding.isValid()) {
            m_preview->showMessage(encoding.error, true);
        } else if (!size) {
            // An encoding that succeeds but has no size is reported as larger than any label.
            m_preview->showMessage(QStringLiteral("The barcode is larger than any label."), true);
        } else {
            twips = *size;
            m_preview->showBarcode(chosen, encoding.drawing);
            QString status = QStringLiteral("Size on the label: %1 \u00d7 %2.")
                                 .arg(lengthText(twips.width()), lengthText(twips.height()));
            if (!encoding.warning.isEmpty())
                status = encoding.warning + QStringLiteral(". ") + status;
            m_statusLabel->setText(status);
            m_acceptable = true;
        }
    }
    // twips is set on every accepted path; the width is checked first, so only one of the two
    // messages ever appears.
    if (m_acceptable && !m_available.isEmpty()) {
        QString tooLarge;
        if (twips.width() > m_available.width())
            tooLarge = QStringLiteral("Wider than the label (%1; the label has %2): choose a smaller scale or turn it.")
                           .arg(lengthText(twips.width()), lengthText(m_available.width()));
        else if (twips.height() > m_available.height())
            tooLarge = QStringLiteral("Taller than the label (%1; the label has %2): choose a smaller height or scale.")
                           .arg(lengthText(twips.height()), lengthText(m_available.height()));
        if (!tooLarge.isEmpty()) {
            m_statusLabel->setText(tooLarge);
            m_statusLabel->setStyleSheet(ErrorStyle);
            m_acceptable = false;
        }
    }
    m_okButton->setEnabled(m_acceptable);
}

double BarcodeDialog::toUnits(int thousandths) const
{
    // Returns inches or millimetres; for example, 394 thousandths becomes 10.0 mm.
    return thousandths / (m_units == Units::Inches ? 1000.0 : ThousandthsPerMillimetre);
}

int BarcodeDialog::toThousandths(double value) const
{
    return int(std::lround(value * (m_units == Units::Inches ? 1000.0 : ThousandthsPerMillimetre)));
}

QString BarcodeDialog::lengthText(double twips, int extraDecimals) const
{
    // 1440 twips to the inch, so 2880 twips shows as 2.00 in or 50.8 mm, with extraDecimals added
    // to the decimals.
    if (m_units == Units::Inches)
        return QLocale().toString(twips / 1440.0, 'f', 2 + extraDecimals) + QStringLiteral(" in");
    return QLocale().toString(twips / 1440.0 * 25.4, 'f', 1 + extraDecimals) + QStringLiteral(" mm");
}
