#pragma once

#include "sheet/TLabelLayoutTable.h"

// Layouts the sheet tests share: a 30-cell Letter sheet named Test (1" x 2-5/8"), a
// 10-cell sheet, a sheet of 210 cells and a name present twice.
inline TLabelLayoutRecord ThirtyUp(const QString &name = QStringLiteral("Test"))
{
    TLabelLayoutRecord l;
    l.LayoutName = name;
    l.LabelWidth = 2625;
    l.LabelHeight = 1000;
    l.HorizontalPitch = 2750;
    l.VerticalPitch = 1000;
    l.LeftMargin = 500;
    l.TopMargin = 500;
    l.PageWidth = 8500;
    l.PageHeight = 11000;
    l.TextTop = 100;
    l.TextLeft = 150;
    l.TextBottom = 900;
    l.TextRight = 2475;
    l.NumberAcross = 3;
    l.NumberDown = 10;
    return l;
}

inline TLabelLayoutRecord TenUp(const QString &name = QStringLiteral("Ten"))
{
    TLabelLayoutRecord l = ThirtyUp(name);
    l.LabelWidth = 4000;
    l.LabelHeight = 2000;
    l.HorizontalPitch = 4188;
    l.VerticalPitch = 2000;
    l.TextRight = 3800;
    l.TextBottom = 1850;
    l.NumberAcross = 2;
    l.NumberDown = 5;
    return l;
}

inline TLabelLayoutTable TestLayoutTable()
{
    TLabelLayoutTable table;
    table.AddLayout(ThirtyUp());
    table.AddLayout(TenUp());
    TLabelLayoutRecord big = ThirtyUp(QStringLiteral("Big"));
    big.NumberAcross = 15;
    big.NumberDown = 14;
    table.AddLayout(big);
    TLabelLayoutRecord first = TenUp(QStringLiteral("Dup"));
    first.Reserved16 = 1;
    table.AddLayout(first);
    TLabelLayoutRecord second = ThirtyUp(QStringLiteral("DUP"));
    second.Reserved16 = 2;
    table.AddLayout(second);
    return table;
}
