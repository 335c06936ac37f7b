/*
 * Shows a picture's size in two spin boxes, in inches or millimetres, and converts between those
 * units and twips. While Keep proportions is checked, onWidthChanged and onHeightChanged keep
 * height equal to width times the ratio the picture opened with. Each handler sets m_updating
 * while it changes the other box, so that box's valueChanged does not echo back. widthTwips and
 * heightTwips give the chosen size in twips.
 */
#include "richtexteditor/PictureSizeDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr double TwipsPerInch = 1440.0;
// 1440 / 25.4 gives about 56.69 twips to a millimetre.
constexpr double TwipsPerMillimetre = 1440.0 / 25.4;

PictureSizeDialog::Units pictureUnitsOfLocale()
{
    // Any measurement system other than metric, US or UK imperial, gets inches.
    return QLocale().measurementSystem() == QLocale::MetricSystem ? PictureSizeDialog::Units::Millimetres
                                                                  : PictureSizeDialog::Units::Inches;
}

} // namespace

PictureSizeDialog::PictureSizeDialog(QWidget *parent, int widthTwips, int heightTwips)
    : PictureSizeDialog(parent, widthTwips, heightTwips, pictureUnitsOfLocale())
{
}

PictureSizeDialog::PictureSizeDialog(QWidget *parent, int widthTwips, int heightTwips, Units units)
    : QDialog(parent)
    , m_units(units)
    , m_ratio(widthTwips > 0 ? double(heightTwips) / widthTwips : 1.0)
{
    setWindowTitle(QStringLiteral("Picture Size"));
    const bool inches = m_units == Units::Inches;
    auto makeBox = [this, inches](const char *name, int twips) {
        auto *box = new QDoubleSpinBox(this);
        box->setObjectName(QLatin1String(name));
        box->setDecimals(inches ? 2 : 1);
        box->setSingleStep(inches ? 0.05 : 1.0);
        // The range is set before the value, so the value is clamped to this range and not to the
        // spin box's default of 0 to 99.99. A picture over 20 in or 500 mm opens at the maximum.
        box->setRange(inches ? 0.05 : 1.0, inches ? 20.0 : 500.0);
        box->setSuffix(inches ? QStringLiteral(" in") : QStringLiteral(" mm"));
        // For example, 2880 twips shows as 2.00 in or 50.8 mm.
        box->setValue(toUnits(twips));
        return box;
    };
    m_widthBox = makeBox("widthBox", widthTwips);
    m_heightBox = makeBox("heightBox", heightTwips);
    m_keepProportionsBox = new QCheckBox(QStringLiteral("&Keep proportions"), this);
    m_keepProportionsBox->setObjectName(QStringLiteral("keepProportionsBox"));
    m_keepProportionsBox->setChecked(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("buttons"));

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Width:"), m_widthBox);
    form->addRow(QStringLiteral("&Height:"), m_heightBox);
    form->addRow(m_keepProportionsBox);
    auto *column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(buttons);

    connect(m_widthBox, &QDoubleSpinBox::valueChanged, this, &PictureSizeDialog::onWidthChanged);
    connect(m_heightBox, &QDoubleSpinBox::valueChanged, this, &PictureSizeDialog::onHeightChanged);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

PictureSizeDialog::~PictureSizeDialog() = default;

double PictureSizeDialog::toUnits(int twips) const
{
    return twips / (m_units == Units::Inches ? TwipsPerInch : TwipsPerMillimetre);
}

int PictureSizeDialog::toTwips(double value) const
{
    // The result is rounded to the nearest twip and is never below 1. For example, 1.23 in gives
    // 1771.2, which becomes 1771.
    return qMax(1, int(std::lround(value * (m_units == Units::Inches ? TwipsPerInch : TwipsPerMillimetre))));
}

// With proportions kept, the side typed decides and the other follows the ratio the
// picture had; the sizes returned come from the side typed, not from the rounded box.
int PictureSizeDialog::widthTwips() const
{
    return toTwips(m_widthBox->value());
}

int PictureSizeDialog::heightTwips() const
{
    if (m_keepProportionsBox->isChecked())
        return qMax(1, int(std::lround(widthTwips() * m_ratio)));
    return toTwips(m_heightBox->value());
}

void PictureSizeDialog::onWidthChanged(double value)
{
    if (m_updating || !m_keepProportionsBox->isChecked())
        return;
    m_updating = true;
    // setValue rounds to the box's decimals and clamps to its range.
    m_heightBox->setValue(value * m_ratio);
    m_updating = false;
}

void PictureSizeDialog::onHeightChanged(double value)
{
    if (m_updating || !m_keepProportionsBox->isChecked())
        return;
    m_updating = true;
    // A ratio of 0, from a height of 0, would divide by zero, so the value is copied unchanged.
    m_widthBox->setValue(m_ratio > 0 ? value / m_ratio : value);
    m_updating = false;
}
