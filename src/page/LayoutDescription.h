#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

struct LabelLayout;

// x thousandths of an inch in inches with two decimals, rounded half away from zero,
// with the locale's decimal separator (2625 -> "2.63").
QString inchesText(int thousandths, const QLocale &locale);
// The lines describing a layout: counts, sizes in inches and the paper.
QStringList describeLayoutRecord(const LabelLayout &layout, const QLocale &locale);
