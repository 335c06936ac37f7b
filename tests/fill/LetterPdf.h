#pragma once

#include <QPageSize>
#include <QPrinter>
#include <QString>

#include "printing/SheetPreview.h"

// The printer the fill tests print through: a PDF file on US Letter at 600 dpi, without
// margins, so that the paper's corner is the layout's.
inline void setUpLetterPdf(QPrinter &printer, const QString &path)
{
    setUpPdfPrinter(printer, path);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::Letter));
}
