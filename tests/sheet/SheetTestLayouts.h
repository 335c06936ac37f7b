/*
 * Builds the label layouts the sheet tests share, in thousandths of an inch, each made from
 * thirtyUp with some fields changed. testLayoutTable adds them in the order Test, Ten, Big, Dup,
 * DUP, and the chooser tests rely on that order for their row numbers.
 */
#pragma once

#include "page/LayoutTable.h"

// Layouts the sheet tests share: a 30-cell Letter sheet named Test (1" x 2-5/8"), a
// 10-cell sheet, a sheet of 210 cells and a name present twice.
inline LabelLayout thirtyUp(const QString &name = QStringLiteral("Test"))
{
    LabelLayout l;
    l.name = name;
    l.labelWidth = 2625;
    l.labelHeight = 1000;
    l.horizontalPitch = 2750;
    l.verticalPitch = 1000;
    l.leftMargin = 500;
    l.topMargin = 500;
    l.pageWidth = 8500;
    l.pageHeight = 11000;
    // The text rectangle runs from 150 to 2475 across and from 100 to 900 down, inside the 2625 by
    // 1000 label.
    l.textTop = 100;
    l.textLeft = 150;
    l.textBottom = 900;
    l.textRight = 2475;
    l.numberAcross = 3;
    l.numberDown = 10;
    return l;
}

inline LabelLayout tenUp(const QString &name = QStringLiteral("Ten"))
{
    LabelLayout l = thirtyUp(name);
    l.labelWidth = 4000;
    l.labelHeight = 2000;
    l.horizontalPitch = 4188;
    l.verticalPitch = 2000;
    l.textRight = 3800;
    l.textBottom = 1850;
    l.numberAcross = 2;
    l.numberDown = 5;
    return l;
}

inline LayoutTable testLayoutTable()
{
    LayoutTable table;
    table.addLayout(thirtyUp());
    table.addLayout(tenUp());
    LabelLayout big = thirtyUp(QStringLiteral("Big"));
    // 15 across by 14 down makes 210 cells, more than the 1 to 200 labels that layoutgen accepts.
    big.numberAcross = 15;
    big.numberDown = 14;
    table.addLayout(big);
    LabelLayout first = tenUp(QStringLiteral("Dup"));
    first.reserved21 = 1;
    table.addLayout(first);
    LabelLayout second = thirtyUp(QStringLiteral("DUP"));
    second.reserved21 = 2;
    table.addLayout(second);
    return table;
}
