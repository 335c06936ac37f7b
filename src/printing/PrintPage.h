#pragma once

#include <array>
#include <functional>

#include "platform/PrinterNudges.h"
#include "printing/PrintGeometry.h"
#include "sheet/LabelLayout.h"

class QPainter;
class QPrinter;
class RichText;
class LabelPage;

// Everything a print run reads of a page: the layout, the nudges taken for this run, the
// per-cell print flags (entry n for cell n) and the cells' texts.
struct PrintSource
{
    static constexpr int FlagCount = 501;

    LabelLayout layout;
    PrinterNudges nudges;
    std::array<bool, FlagCount> labelsToPrint{};
    int labelsPerPage = 0;
    // Cell n's text (1 to labelsPerPage) or null; must stay valid during the run.
    std::function<const RichText *(int)> cellText;

    // The page's layout, print nudges, print flags and holders.
    static PrintSource fromPage(const LabelPage &page);
};

// The print loop on a painter already begun on the first sheet. For each copy (a new
// sheet before every copy after the first, through newPage, which returns false when
// the device refuses) paints every flagged cell whose text is not empty into its text
// rectangle at the printer's resolution. Cells without text are skipped silently.
// Throws QuillaneError when newPage fails. Copies below 1 paint nothing.
void PrintPage(QPainter &painter, const PrinterMetrics &metrics, const PrintSource &source,
               int copies, const std::function<bool()> &newPage);

// The resolution and the printable area's offsets of a printer as it is set up now. The
// printer is used in its normal (not full-page) mode: its coordinates start at the
// printable area, which is why the offsets are subtracted.
PrinterMetrics metricsOf(const QPrinter &printer);

// One print document on the printer: sets the paper to the page of the layout paper
// (LayoutPaper::require: a printer that cannot take it is a QuillaneError saying so, and
// no document is begun), begins the document (no title, the printer's own copy count set
// to 1, coordinates from the printable area), calls paint with the painter on the first
// sheet, the printer's metrics and a way to start the next sheet, and ends it. On any
// failure the document is aborted and QuillaneError is thrown with a message naming the
// printer.
using PrintDocumentPainter = std::function<void(QPainter &, const PrinterMetrics &, const std::function<bool()> &)>;
void printDocumentOn(QPrinter &printer, const LabelLayout &paper, const PrintDocumentPainter &paint);

// One print document on the printer, on the paper of the source's layout: nothing at all
// when copies < 1; otherwise begins the document (the printer's own copy count set to 1:
// the copies are made here, one sheet each), runs the loop and ends it. Fails as
// printDocumentOn does.
void printPageOn(QPrinter &printer, const PrintSource &source, int copies);

// Several sheets of the layout paper in one print document, each on a sheet of paper of
// its own, the whole set printed copies times one after the other. sheet(i) gives sheet i
// (from 0) when its turn comes, so the sheets need not all be held at once. Nothing at all
// when copies < 1 or sheetCount < 1; fails as printDocumentOn does.
void printSheetsOn(QPrinter &printer, const LabelLayout &paper, int sheetCount,
                   const std::function<PrintSource(int)> &sheet, int copies);
