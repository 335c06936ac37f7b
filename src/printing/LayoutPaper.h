#pragma once

#include <QPageSize>
#include <QSizeF>
#include <QString>

class QPrinter;
struct LabelLayout;

// The paper a layout's page is printed on: pageWidth x pageHeight, upright. Every print
// document (the page, the calibration sheet, filled sheets, from the program and from
// qlntool) sets it before it begins, so a sheet measured on Letter paper comes out on
// Letter paper whatever the printer would take by default.
namespace LayoutPaper {

// The named size (Letter, Legal, A4, A5, ...) when the page is one to within about two
// points, a custom size otherwise; invalid when the layout gives no page size (a width or
// height of 0 or less).
QPageSize pageSize(const LabelLayout &layout);

// Why a printer that takes paper from smallest to largest (points, width x height; an
// empty size: no limit known) cannot take paper of paper points for the named layout;
// empty when it can.
QString problem(const QString &printerName, const QString &layoutName, const QSizeF &paper, const QSizeF &smallest,
                const QSizeF &largest);

// Sets the printer's paper to the layout's page, portrait, under the name the printer
// itself gives that size where it lists it (so its dialogs show "Letter", not an alias).
// Returns why the printer cannot take that paper, leaving its paper as it was, or an empty
// string. A layout without a page size leaves the printer as it is; output to a PDF file
// takes any paper.
QString apply(QPrinter &printer, const LabelLayout &layout);

// apply(), with a printer that cannot take the paper thrown as QuillaneError saying why.
void require(QPrinter &printer, const LabelLayout &layout);

} // namespace LayoutPaper
