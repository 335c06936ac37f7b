/*
 * Runs a dialog in which the user describes a label sheet of their own and saves it as a template
 * file. Each length sits in a double spin box shown in inches or millimetres, while the code works
 * in thousandths of an inch: lengthOf and setLength convert both ways, and setUnits rewrites every
 * length spin at once. Any field change reaches onValuesChanged, which rebuilds the layout,
 * redraws the miniature, lists problems and enables Save and Test Print. The m_updating flag
 * silences onValuesChanged while several fields change together, so it runs once on the finished
 * state.
 */
#include "layoutdialogs/LayoutDesigner.h"

#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>
#include <exception>

#include "catalog/CommonPapers.h"
#include "catalog/LabelTextArea.h"
#include "layoutdialogs/SheetMiniature.h"
#include "catalog/TemplateReader.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/Help.h"
#include "widgetbase/Prompts.h"
#include "widgetbase/QuillaneApplication.h"

namespace {

// The longest length a field takes: larger than any paper a printer feeds.
constexpr double MostInches = 100.0;
// The paper combo's entry for a size of the user's own.
constexpr int CustomPaper = -1;

// Gives the caption of a spacing field for the current mode; each of the four captions has its own
// mnemonic, which reaches the spin box the label is buddy to.
QString spacingCaption(bool gapMode, bool horizontal)
{
    if (gapMode)
        return horizontal ? QStringLiteral("Gap between co&lumns:") : QStringLiteral("Gap between ro&ws:");
    return horizontal ? QStringLiteral("Horizontal pitc&h:") : QStringLiteral("&Vertical pitch:");
}

} // namespace

// The starting units follow the locale, so metric locales start in millimetres. Defaults are set
// before the signals are connected, so filling the fields fires no slots, and the final
// onValuesChanged draws the first miniature and message once.
LayoutDesigner::LayoutDesigner(const QString &designFolder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , m_designFolder(designFolder)
{
    setObjectName(QStringLiteral("layoutDesigner"));
    setWindowTitle(QStringLiteral("New Layout"));
    m_units = QLocale().measurementSystem() == QLocale::MetricSystem ? LengthUnit::Millimetres : LengthUnit::Inches;
    buildControls();
    setDefaults();
    connectControls();
    onValuesChanged();
}

// Decimals, range, step and suffix are left to setUnits, which setDefaults calls for every length
// spin before any length is written.
QDoubleSpinBox *LayoutDesigner::newLengthSpin(const QString &objectName)
{
    auto *spin = new QDoubleSpinBox(this);
    spin->setObjectName(objectName);
    spin->setAccelerated(true);
    return spin;
}

// Creates each control with the dialog as parent and lays them out in two columns: the field
// groups on the left, the miniature and problem list on the right, the buttons along the bottom.
void LayoutDesigner::buildControls()
{
    m_unitsCombo = new QComboBox(this);
    m_unitsCombo->setObjectName(QStringLiteral("unitsCombo"));
    m_unitsCombo->addItem(QStringLiteral("Inches"));
    m_unitsCombo->addItem(QStringLiteral("Millimetres"));
    m_unitsCombo->setToolTip(QStringLiteral("The units of every length below; switching converts them"));

    m_brandEdit = new QLineEdit(this);
    m_brandEdit->setObjectName(QStringLiteral("brandEdit"));
    m_brandEdit->setToolTip(QStringLiteral("The maker's name on the box, or your own name for the sheet"));
    m_partEdit = new QLineEdit(this);
    m_partEdit->setObjectName(QStringLiteral("partEdit"));
    m_partEdit->setToolTip(QStringLiteral("The product number on the box; you find the sheet by it later"));
    m_descriptionEdit = new QLineEdit(this);
    m_descriptionEdit->setObjectName(QStringLiteral("descriptionEdit"));
    m_descriptionEdit->setToolTip(QStringLiteral("What the labels are, e.g. \"Address labels\""));

    m_paperCombo = new QComboBox(this);
    m_paperCombo->setObjectName(QStringLiteral("paperCombo"));
    // The item data of each common paper is its index into commonPaperSizes(), which
    // onPaperChosen, layout() and sheet() use to look the size up again; "Other size" carries
    // CustomPaper (-1) instead.
    for (int i = 0; i < int(commonPaperSizes().size()); ++i)
        m_paperCombo->addItem(commonPaperSizes()[std::size_t(i)].name, i);
    m_paperCombo->addItem(QStringLiteral("Other size"), CustomPaper);
    m_paperWidthSpin = newLengthSpin(QStringLiteral("paperWidthSpin"));
    m_paperHeightSpin = newLengthSpin(QStringLiteral("paperHeightSpin"));

    m_acrossSpin = new QSpinBox(this);
    m_acrossSpin->setObjectName(QStringLiteral("acrossSpin"));
    m_acrossSpin->setRange(0, 999);
    m_downSpin = new QSpinBox(this);
    m_downSpin->setObjectName(QStringLiteral("downSpin"));
    m_downSpin->setRange(0, 999);
    m_labelWidthSpin = newLengthSpin(QStringLiteral("labelWidthSpin"));
    m_labelHeightSpin = newLengthSpin(QStringLiteral("labelHeightSpin"));
    m_shapeCombo = new QComboBox(this);
    m_shapeCombo->setObjectName(QStringLiteral("shapeCombo"));
    m_shapeCombo->addItem(QStringLiteral("Rectangle"));
    m_shapeCombo->addItem(QStringLiteral("Round or elliptical"));
    m_cornerRadiusSpin = newLengthSpin(QStringLiteral("cornerRadiusSpin"));
    m_cornerRadiusSpin->setToolTip(QStringLiteral("How far the rounding of a corner reaches along each edge"));
    m_textInsetSpin = newLengthSpin(QStringLiteral("textInsetSpin"));
    m_textInsetSpin->setToolTip(QStringLiteral("The room kept free between the label's edge and its text"));

    m_topMarginSpin = newLengthSpin(QStringLiteral("topMarginSpin"));
    m_topMarginSpin->setToolTip(QStringLiteral("From the top of the paper to the top of the first row of labels"));
    m_leftMarginSpin = newLengthSpin(QStringLiteral("leftMarginSpin"));
    m_leftMarginSpin->setToolTip(QStringLiteral("From the left of the paper to the left of the first column of labels"));
    m_pitchRadio = new QRadioButton(QStringLiteral("Pi&tch (label to label)"), this);
    m_pitchRadio->setObjectName(QStringLiteral("pitchRadio"));
    m_pitchRadio->setToolTip(QStringLiteral("From the left (top) edge of one label to the same edge of the next"));
    m_gapRadio = new QRadioButton(QStringLiteral("&Gap between labels"), this);
    m_gapRadio->setObjectName(QStringLiteral("gapRadio"));
    m_gapRadio->setToolTip(QStringLiteral("The space left between one label and the next"));
    m_horizontalSpacingLabel = new QLabel(spacingCaption(false, true), this);
    m_horizontalSpacingLabel->setObjectName(QStringLiteral("horizontalSpacingLabel"));
    m_horizontalSpacingSpin = newLengthSpin(QStringLiteral("horizontalSpacingSpin"));
    m_horizontalSpacingLabel->setBuddy(m_horizontalSpacingSpin);
    m_verticalSpacingLabel = new QLabel(spacingCaption(false, false), this);
    m_verticalSpacingLabel->setObjectName(QStringLiteral("verticalSpacingLabel"));
    m_verticalSpacingSpin = newLengthSpin(QStringLiteral("verticalSpacingSpin"));
    m_verticalSpacingLabel->setBuddy(m_verticalSpacingSpin);

    m_sheetMiniature = new SheetMiniature(this);
    m_sheetMiniature->setMinimumSize(240, 300);
    m_problemsLabel = new QLabel(this);
    m_problemsLabel->setObjectName(QStringLiteral("problemsLabel"));
    m_problemsLabel->setWordWrap(true);
    // Plain text keeps the problem messages, some of which come from sheetProblems, from being
    // read as rich text.
    m_problemsLabel->setTextFormat(Qt::PlainText);
    m_problemsLabel->setMinimumWidth(240);
    m_problemsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_testPrintButton = new QPushButton(QStringLiteral("Test &Print"), this);
    m_testPrintButton->setObjectName(QStringLiteral("testPrintButton"));
    m_testPrintButton->setToolTip(QStringLiteral("Print a calibration sheet of this layout to hold against a sheet of labels"));
    // Save alone is the default button, so Enter in a field presses it while it is enabled; the
    // other buttons never become default when they take focus.
    m_testPrintButton->setAutoDefault(false);
    m_saveButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), QStringLiteral("&Save"), this);
    m_saveButton->setObjectName(QStringLiteral("saveButton"));
    m_saveButton->setDefault(true);
    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_helpButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Help"), this);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    m_helpButton->setAutoDefault(false);

    // Each group is a titled box holding a form layout whose fields grow to the box's width; the
    // returned pair lets the caller fill the form.
    const auto group = [this](const QString &title, const QString &name) {
        auto *box = new QGroupBox(title, this);
        box->setObjectName(name);
        auto *form = new QFormLayout(box);
        form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        return std::pair(box, form);
    };
    auto [productBox, product] = group(QStringLiteral("Product"), QStringLiteral("productBox"));
    product->addRow(QStringLiteral("&Brand:"), m_brandEdit);
    product->addRow(QStringLiteral("P&roduct number:"), m_partEdit);
    product->addRow(QStringLiteral("&Description:"), m_descriptionEdit);

    auto [paperBox, paper] = group(QStringLiteral("Paper"), QStringLiteral("paperBox"));
    paper->addRow(QStringLiteral("P&aper:"), m_paperCombo);
    paper->addRow(QStringLiteral("Paper wi&dth:"), m_paperWidthSpin);
    paper->addRow(QStringLiteral("Paper &height:"), m_paperHeightSpin);

    auto [labelsBox, labels] = group(QStringLiteral("Labels"), QStringLiteral("labelsBox"));
    labels->addRow(QStringLiteral("Labels a&cross:"), m_acrossSpin);
    labels->addRow(QStringLiteral("Labels do&wn:"), m_downSpin);
    labels->addRow(QStringLiteral("Label w&idth:"), m_labelWidthSpin);
    labels->addRow(QStringLiteral("Label heig&ht:"), m_labelHeightSpin);
    labels->addRow(QStringLiteral("S&hape:"), m_shapeCombo);
    labels->addRow(QStringLiteral("Corner radi&us:"), m_cornerRadiusSpin);
    labels->addRow(QStringLiteral("Te&xt inset:"), m_textInsetSpin);

    auto [placementBox, placement] = group(QStringLiteral("Placement on the paper"), QStringLiteral("placementBox"));
    placement->addRow(QStringLiteral("T&op margin:"), m_topMarginSpin);
    placement->addRow(QStringLiteral("&Left margin:"), m_leftMarginSpin);
    auto *modes = new QHBoxLayout;
    modes->addWidget(m_pitchRadio);
    modes->addWidget(m_gapRadio);
    modes->addStretch(1);
    placement->addRow(QStringLiteral("Spacing:"), modes);
    placement->addRow(m_horizontalSpacingLabel, m_horizontalSpacingSpin);
    placement->addRow(m_verticalSpacingLabel, m_verticalSpacingSpin);

    auto *units = new QHBoxLayout;
    auto *unitsLabel = new QLabel(QStringLiteral("U&nits:"), this);
    unitsLabel->setBuddy(m_unitsCombo);
    units->addWidget(unitsLabel);
    units->addWidget(m_unitsCombo);
    units->addStretch(1);

    // The labels group spans rows 2 and 3 beside paper and placement; row 4 takes the spare height
    // so the groups stay at the top.
    auto *left = new QGridLayout;
    left->addLayout(units, 0, 0, 1, 2);
    left->addWidget(productBox, 1, 0, 1, 2);
    left->addWidget(paperBox, 2, 0);
    left->addWidget(placementBox, 3, 0);
    left->addWidget(labelsBox, 2, 1, 2, 1);
    left->setRowStretch(4, 1);

    auto *right = new QVBoxLayout;
    right->addWidget(m_sheetMiniature, 3);
    right->addWidget(m_problemsLabel, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_testPrintButton);
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_helpButton);

    // The fields get three parts of the width, the miniature with its messages two.
    auto *columns = new QHBoxLayout;
    columns->addLayout(left, 3);
    columns->addLayout(right, 2);
    auto *all = new QVBoxLayout(this);
    all->addLayout(columns, 1);
    all->addLayout(buttons);
}

// Fills in a common sheet in the starting units. m_updating stays set throughout, so none of the
// calls made here runs onValuesChanged; the constructor runs it once afterwards.
void LayoutDesigner::setDefaults()
{
    m_updating = true;
    // The combo is not connected yet, so this fires no onUnitsChosen; setUnits then gives every
    // length spin its decimals, range and suffix.
    m_unitsCombo->setCurrentIndex(m_units == LengthUnit::Millimetres ? 1 : 0);
    setUnits(m_units);
    m_updating = true;
    m_brandEdit->setText(QStringLiteral("Custom"));
    m_pitchRadio->setChecked(true);
    // A common sheet on the locale's paper to start from: 30 address labels on Letter,
    // 21 on A4.
    const bool metric = m_units == LengthUnit::Millimetres;
    m_paperCombo->setCurrentIndex(metric ? 1 : 0);
    onPaperChosen();
    m_updating = true;
    m_acrossSpin->setValue(3);
    m_downSpin->setValue(metric ? 7 : 10);
    // Lengths are thousandths of an inch: 2500 shows as 63.5 mm and 1500 as 38.1 mm, while 2625
    // shows as 2.625 in.
    setLength(m_labelWidthSpin, metric ? 2500 : 2625);
    setLength(m_labelHeightSpin, metric ? 1500 : 1000);
    setLength(m_topMarginSpin, metric ? 596 : 500);
    setLength(m_leftMarginSpin, metric ? 283 : 188);
    // The spacing fields start in pitch mode, so these are pitches: 2750 is 2.75 in from one
    // label's left edge to the next, 125 more than the 2625 label width.
    setLength(m_horizontalSpacingSpin, metric ? 2598 : 2750);
    setLength(m_verticalSpacingSpin, metric ? 1500 : 1000);
    setLength(m_cornerRadiusSpin, 0);
    setLength(m_textInsetSpin, 63);
    m_updating = false;
}

// Every field change leads to onValuesChanged; paper, units and spacing mode go through their own
// slots first, which convert or fill fields and then call it themselves.
void LayoutDesigner::connectControls()
{
    for (QDoubleSpinBox *spin : {m_paperWidthSpin, m_paperHeightSpin, m_labelWidthSpin, m_labelHeightSpin,
                                 m_cornerRadiusSpin, m_textInsetSpin, m_topMarginSpin, m_leftMarginSpin,
                                 m_horizontalSpacingSpin, m_verticalSpacingSpin})
        connect(spin, &QDoubleSpinBox::valueChanged, this, &LayoutDesigner::onValuesChanged);
    for (QSpinBox *spin : {m_acrossSpin, m_downSpin})
        connect(spin, &QSpinBox::valueChanged, this, &LayoutDesigner::onValuesChanged);
    for (QLineEdit *edit : {m_brandEdit, m_partEdit, m_descriptionEdit})
        connect(edit, &QLineEdit::textChanged, this, &LayoutDesigner::onValuesChanged);
    connect(m_shapeCombo, &QComboBox::currentIndexChanged, this, &LayoutDesigner::onValuesChanged);
    connect(m_paperCombo, &QComboBox::currentIndexChanged, this, &LayoutDesigner::onPaperChosen);
    connect(m_unitsCombo, &QComboBox::currentIndexChanged, this, &LayoutDesigner::onUnitsChosen);
    // Only the gap radio is connected: checking either radio toggles it, so this one slot sees
    // every switch of mode.
    connect(m_gapRadio, &QRadioButton::toggled, this, &LayoutDesigner::onSpacingModeChanged);
    connect(m_testPrintButton, &QPushButton::clicked, this, &LayoutDesigner::requestTestPrint);
    connect(m_saveButton, &QPushButton::clicked, this, &LayoutDesigner::save);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_helpButton, &QPushButton::clicked, this, [] { showHelpContext(DesignerHelpContext); });
    addHelpKey(this, DesignerHelpContext);
}

// Converts the shown value to the nearest thousandth of an inch: 2.625 in gives 2625, and 210 mm
// gives 210 / 25.4 * 1000 = 8267.7, so 8268. It reads m_units, so values still shown in the old
// units must be read before m_units changes.
std::int32_t LayoutDesigner::lengthOf(const QDoubleSpinBox *spin) const
{
    const double value = spin->value();
    return std::int32_t(std::llround(m_units == LengthUnit::Millimetres ? value / 25.4 * 1000.0 : value * 1000.0));
}

void LayoutDesigner::setLength(QDoubleSpinBox *spin, std::int32_t thousandths)
{
    if (m_units == LengthUnit::Inches) {
        spin->setValue(thousandths / 1000.0);
        return;
    }
    // The fewest decimals that still mean the same thousandth: A4 is 210 mm wide, not
    // the 210.007 mm its 8.268 inches make.
    const double exact = thousandths * 0.0254;
    // Tries whole millimetres, then tenths, and keeps the first that converts back to the same
    // thousandth. For 2500 the exact value is 63.5; 64 mm maps back to 2520, so the tenths pass
    // gives 63.5, which maps back to 2500. When neither matches, the exact value is shown at the
    // spin's two decimals.
    for (const double scale : {1.0, 10.0}) {
        const double rounded = std::round(exact * scale) / scale;
        if (std::llround(rounded / 25.4 * 1000.0) == thousandths) {
            spin->setValue(rounded);
            return;
        }
    }
    spin->setValue(exact);
}

// Reads every length spin in the old units first, then switches m_units and rewrites each value,
// so a length survives a switch up to the rounding setLength applies.
void LayoutDesigner::setUnits(LengthUnit units)
{
    const QList<QDoubleSpinBox *> spins = findChildren<QDoubleSpinBox *>();
    std::vector<std::int32_t> lengths;
    for (const QDoubleSpinBox *spin : spins)
        lengths.push_back(lengthOf(spin));
    // The caller's m_updating is kept and restored, so a setUnits inside setDefaults does not end
    // the suppression early.
    const bool updating = m_updating;
    m_updating = true;
    m_units = units;
    const bool metric = units == LengthUnit::Millimetres;
    for (std::size_t i = 0; i < std::size_t(spins.size()); ++i) {
        QDoubleSpinBox *spin = spins[qsizetype(i)];
        // Decimals and range change before setLength writes the value, so the new value is not
        // clamped to the old range: the inch maximum of 100 would cap a 210 mm paper width. The
        // metric maximum, 2540 mm, is the same 100 inches.
        spin->setDecimals(metric ? 2 : 3);
        spin->setRange(0, metric ? MostInches * 25.4 : MostInches);
        spin->setSingleStep(metric ? 0.5 : 0.0625);
        spin->setSuffix(metric ? QStringLiteral(" mm") : QStringLiteral(" in"));
        setLength(spin, lengths[i]);
    }
    // Keeps the combo in step when setUnits is called from outside; its currentIndexChanged
    // reaches onUnitsChosen, which finds the units already match and does nothing.
    m_unitsCombo->setCurrentIndex(metric ? 1 : 0);
    m_updating = updating;
    // Honours the caller's suppression: inside setDefaults this returns at once.
    onValuesChanged();
}

void LayoutDesigner::onUnitsChosen()
{
    // Index 1 is "Millimetres"; any other index means inches. The comparison skips a needless
    // rewrite when the combo is only following setUnits.
    const LengthUnit units = m_unitsCombo->currentIndex() == 1 ? LengthUnit::Millimetres : LengthUnit::Inches;
    if (units != m_units)
        setUnits(units);
}

// A common paper fills width and height from the catalog and locks both fields; "Other size"
// unlocks them and keeps whatever they last held as the starting point.
void LayoutDesigner::onPaperChosen()
{
    const int index = m_paperCombo->currentData().toInt();
    const bool custom = index == CustomPaper;
    m_paperWidthSpin->setEnabled(custom);
    m_paperHeightSpin->setEnabled(custom);
    if (!custom) {
        // Each of the two writes would otherwise call onValuesChanged; with suppression it runs
        // once, below, with both dimensions set.
        const bool updating = m_updating;
        m_updating = true;
        const PaperSize &paper = commonPaperSizes()[std::size_t(index)];
        setLength(m_paperWidthSpin, paper.width);
        setLength(m_paperHeightSpin, paper.height);
        m_updating = updating;
    }
    onValuesChanged();
}

void LayoutDesigner::onSpacingModeChanged()
{
    // The guard skips the call when m_gapMode already matches the radio, so values are converted
    // only on a real switch.
    const bool gapMode = m_gapRadio->isChecked();
    if (gapMode == m_gapMode)
        return;
    // The same placement, shown the other way: pitch = label size + gap.
    const std::int32_t width = lengthOf(m_labelWidthSpin);
    // All four lengths are read before any is rewritten. Switching to gaps subtracts the label
    // size and switching back adds it: a pitch of 2750 beside a 2625 wide label becomes a gap of
    // 125, and 125 becomes 2750 again.
    const std::int32_t height = lengthOf(m_labelHeightSpin);
    const std::int32_t horizontal = lengthOf(m_horizontalSpacingSpin);
    const std::int32_t vertical = lengthOf(m_verticalSpacingSpin);
    m_updating = true;
    m_gapMode = gapMode;
    setLength(m_horizontalSpacingSpin, gapMode ? horizontal - width : horizontal + width);
    setLength(m_verticalSpacingSpin, gapMode ? vertical - height : vertical + height);
    m_horizontalSpacingLabel->setText(spacingCaption(gapMode, true));
    m_verticalSpacingLabel->setText(spacingCaption(gapMode, false));
    m_updating = false;
    onValuesChanged();
}

// Builds the layout in thousandths of an inch from the fields. A common paper takes its size from
// the catalog rather than from the spin, so the page size never depends on the shown rounding.
LabelLayout LayoutDesigner::layout() const
{
    LabelLayout l;
    l.name = productName();
    const int paper = m_paperCombo->currentData().toInt();
    if (paper == CustomPaper) {
        l.pageWidth = lengthOf(m_paperWidthSpin);
        l.pageHeight = lengthOf(m_paperHeightSpin);
    } else {
        l.pageWidth = commonPaperSizes()[std::size_t(paper)].width;
        l.pageHeight = commonPaperSizes()[std::size_t(paper)].height;
    }
    l.paperSize = paperCodeFor(l.pageWidth, l.pageHeight);
    l.numberAcross = m_acrossSpin->value();
    l.numberDown = m_downSpin->value();
    l.labelWidth = lengthOf(m_labelWidthSpin);
    l.labelHeight = lengthOf(m_labelHeightSpin);
    l.shape = m_shapeCombo->currentIndex() == 1 ? LabelLayout::ShapeEllipse : LabelLayout::ShapeRectangle;
    // An ellipse keeps no corner radius, whatever the disabled field still holds.
    l.cornerRadius = l.isEllipse() ? 0 : lengthOf(m_cornerRadiusSpin);
    l.topMargin = lengthOf(m_topMarginSpin);
    l.leftMargin = lengthOf(m_leftMarginSpin);
    // The layout stores pitches, so in gap mode the label size is added back: a gap of 125 beside
    // a 2625 label gives a pitch of 2750.
    l.horizontalPitch = lengthOf(m_horizontalSpacingSpin) + (m_gapMode ? l.labelWidth : 0);
    l.verticalPitch = lengthOf(m_verticalSpacingSpin) + (m_gapMode ? l.labelHeight : 0);
    setTextInset(l, lengthOf(m_textInsetSpin));
    return l;
}

// Names are simplified, with inner runs of white space made one space and the ends trimmed;
// "Other" marks a paper of the user's own size, and the path Save would write is recorded as the
// origin.
SheetTemplate LayoutDesigner::sheet() const
{
    SheetTemplate s;
    s.brand = m_brandEdit->text().simplified();
    s.part = m_partEdit->text().simplified();
    s.description = m_descriptionEdit->text().simplified();
    s.categories = QStringList{QStringLiteral("label")};
    const int paper = m_paperCombo->currentData().toInt();
    s.paperId = paper == CustomPaper ? QStringLiteral("Other") : commonPaperSizes()[std::size_t(paper)].id;
    s.layout = layout();
    s.source = SheetSource::User;
    s.origin = fileName();
    return s;
}

// Brand "Custom" with part "1234" gives "Custom 1234"; with only one filled there is no space, and
// with neither the name is empty.
QString LayoutDesigner::productName() const
{
    const QString brand = m_brandEdit->text().simplified();
    const QString part = m_partEdit->text().simplified();
    if (brand.isEmpty() || part.isEmpty())
        return brand + part;
    return brand + QLatin1Char(' ') + part;
}

// Missing names come first, then what sheetProblems finds in the layout; save shows only the first
// entry, so a missing name is reported before any fault of the sheet.
QStringList LayoutDesigner::problems() const
{
    QStringList problems;
    if (m_brandEdit->text().simplified().isEmpty())
        problems.append(QStringLiteral("Enter the brand of the sheet, or a name of your own for it."));
    if (m_partEdit->text().simplified().isEmpty())
        problems.append(QStringLiteral("Enter the product number of the sheet."));
    return problems + sheetProblems(layout(), m_units);
}

QString LayoutDesigner::fileName() const
{
    // Letters and digits of the product's name, lower case, the rest as single dashes.
    QString stem;
    // Underscores and dots are kept as well. "Custom 12/B" becomes "custom-12-b", written as
    // custom-12-b-templates.xml in the design folder.
    for (const QChar c : productName().toLower()) {
        if (c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('.'))
            stem.append(c);
        else if (!stem.endsWith(QLatin1Char('-')))
            stem.append(QLatin1Char('-'));
    }
    // Leading dashes and dots go first; the stem is then cut to 100 characters and trailing dashes
    // and dots are dropped after the cut, so it neither starts nor ends with one.
    while (stem.startsWith(QLatin1Char('-')) || stem.startsWith(QLatin1Char('.')))
        stem.remove(0, 1);
    stem.truncate(100);
    while (stem.endsWith(QLatin1Char('-')) || stem.endsWith(QLatin1Char('.')))
        stem.chop(1);
    // A name with no letters or digits leaves nothing, so a fixed stem is used.
    if (stem.isEmpty())
        stem = QStringLiteral("layout");
    return QDir(m_designFolder).filePath(stem + QStringLiteral("-templates.xml"));
}

// The shape combo's index 0 is the rectangle, the only shape a corner radius applies to. The
// layout's own faults decide the colour and Test Print; the full list, missing names included,
// decides Save.
void LayoutDesigner::onValuesChanged()
{
    if (m_updating)
        return;
    m_cornerRadiusSpin->setEnabled(m_shapeCombo->currentIndex() == 0);
    const LabelLayout current = layout();
    m_sheetMiniature->setSheet(current);
    const QStringList sheetFaults = sheetProblems(current, m_units);
    const QStringList all = problems();
    if (all.isEmpty()) {
        m_problemsLabel->setText(QStringLiteral("The sheet fits on the paper: %1 labels of %2 x %3.")
                                     .arg(current.cellCount())
                                     .arg(formatLength(current.labelWidth, m_units),
                                          formatLength(current.labelHeight, m_units)));
        m_problemsLabel->setStyleSheet(QString());
    } else {
        // Each problem goes on its own line behind a bullet.
        m_problemsLabel->setText(QStringLiteral("\u2022 ") + all.join(QStringLiteral("\n\u2022 ")));
        // What the sheet cannot be stands out; a name still to be typed does not.
        m_problemsLabel->setStyleSheet(sheetFaults.isEmpty() ? QString() : QStringLiteral("color: #a00000;"));
    }
    m_saveButton->setEnabled(all.isEmpty());
    m_testPrintButton->setEnabled(sheetFaults.isEmpty());
}

// Checks again because it is public and can be called while the button is disabled; the layout is
// built anew for the signal.
void LayoutDesigner::requestTestPrint()
{
    if (!sheetProblems(layout(), m_units).isEmpty())
        return;
    Q_EMIT testPrintRequested(layout());
}

// The steps run in order: refuse with the first problem, make the design folder, ask before
// replacing an existing file, write, and only then store the sheet and close. QSaveFile writes to
// a temporary file and replaces the target on commit, so a failed write leaves an existing file as
// it was.
void LayoutDesigner::save()
{
    const QStringList problems = this->problems();
    if (!problems.isEmpty()) {
        Prompts::current().inform(this, problems.first());
        return;
    }
    const QString path = fileName();
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(m_designFolder)) {
        Prompts::current().error(this, QStringLiteral("The folder \"%1\" could not be created; the layout is not saved.")
                                           .arg(QDir::toNativeSeparators(m_designFolder)));
        return;
    }
    if (QFileInfo::exists(path)
        && !Prompts::current().confirm(this,
                                       QStringLiteral("The file \"%1\" already exists. Replace it with the layout \"%2\"?")
                                           .arg(QDir::toNativeSeparators(path), productName()),
                                       QStringLiteral("New Layout"))) {
        return;
    }
    const SheetTemplate saved = sheet();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(writeTemplateFile(saved)) < 0 || !file.commit()) {
        Prompts::current().error(this, QStringLiteral("The layout could not be saved to \"%1\": %2")
                                           .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // savedSheet() returns this after the dialog is accepted; Cancel leaves it empty.
    m_saved = saved;
    accept();
}

// Returns the saved sheet, or nothing when the dialog is not accepted. An exception from the test
// print callback is caught inside the slot and reported there, so it does not leave the slot;
// without a callback the Test Print button is hidden.
std::optional<SheetTemplate> LayoutDesigner::designLayout(const QString &designFolder, QWidget *parent,
                                                          std::function<void(const LabelLayout &)> testPrint)
{
    LayoutDesigner dialog(designFolder, parent);
    if (testPrint) {
        connect(&dialog, &LayoutDesigner::testPrintRequested, &dialog, [testPrint](const LabelLayout &layout) {
            try {
                testPrint(layout);
            } catch (const std::exception &error) {
                showDefaultErrorReport(error);
            }
        });
    } else {
        dialog.m_testPrintButton->hide();
    }
    centerWindow(&dialog);
    // The dialog is accepted only after save has written the file and set m_saved.
    if (Prompts::current().runDialog(dialog) != QDialog::Accepted)
        return std::nullopt;
    return dialog.savedSheet();
}
