#pragma once

#include <array>
#include <functional>

#include <QString>

#include "platform/PrinterNudges.h"
#include "printing/PrintChoice.h"
#include "printing/PrintGeometry.h"
#include "printing/PrintProgress.h"
#include "page/LabelLayout.h"

class QPainter;
class QPrinter;
class RichText;
class LabelPage;
struct PageContents;

// Everything a print run reads of a page: the layout, the nudges taken for this run, the
// per-cell print flags (entry n for cell n) and the cells' texts.
struct PrintSource
{
    static constexpr int FlagCount = PrintChoice::FlagCount;

    LabelLayout layout;
    PrinterNudges nudges;
    std::array<bool, FlagCount> labelsToPrint{};
    int labelsPerPage = 0;
    // Cell n's text (1 to labelsPerPage) or null; must stay valid during the run.
    std::function<const RichText *(int)> cellText;

    // The page's layout and holders with the choice's labels and nudges; the page must
    // outlive the source.
    static PrintSource fromPage(const LabelPage &page, const PrintChoice &choice);
    // The same of a page read from its file.
    static PrintSource fromContents(const PageContents &page, const PrintChoice &choice);
};

// The print loop on a painter already begun on the first sheet. For each copy (a new
// sheet before every copy after the first, through newPage, which returns false when
// the device refuses) paints every flagged cell whose text is not empty into its text
// rectangle at the printer's resolution. Cells without text are skipped silently.
// Throws QuillaneError when newPage fails. Copies below 1 paint nothing.
void paintPageCopies(QPainter &painter, const PrinterMetrics &metrics, const PrintSource &source,
               int copies, const std::function<bool()> &newPage);

// The resolution and the printable area's offsets and size of a printer as it is set up
// now. The printer is used in its normal (not full-page) mode: its coordinates start at
// the printable area, which is why the offsets are subtracted.
PrinterMetrics metricsOf(const QPrinter &printer);

// Paints the sheets of one print document: called with the painter on the first sheet,
// the metrics of the device and a way to start the next sheet (false when the device
// refuses). Each sheet sets what it draws with: after newPage the painter may start
// afresh (a preview begins it on a new image).
using PrintDocumentPainter = std::function<void(QPainter &, const PrinterMetrics &, const std::function<bool()> &)>;

// What a print command puts on paper: sheets of the layout's paper (pageWidth x
// pageHeight, upright), how many, and the painter that draws them. The printer and the
// preview take the same document, so a preview cannot disagree with the paper.
struct PrintDocument
{
    LabelLayout paper;
    int sheets = 0;
    PrintDocumentPainter paint;
    // Paints the sheets from sheet first (from 0) on, as paint paints them from the first:
    // the painter begun on sheet first, the sheets before it never made or drawn, so that
    // a preview goes to the last of thousands of filled sheets at once. Empty for a
    // document that can only be run from its start.
    std::function<void(QPainter &, const PrinterMetrics &, const std::function<bool()> &, int first)> paintFrom;
    // The document's name on the printer and in a PDF's properties; empty: none.
    QString title;
};

// The page printed copies times, one sheet each, through the print loop.
PrintDocument pageDocument(const PrintSource &source, int copies);
// The page as the choice prints it: its labels, its copies, its nudges.
PrintDocument pageDocument(const LabelPage &page, const PrintChoice &choice);

// Several sheets of the layout paper, each on a sheet of paper of its own, the whole set
// printed copies times one after the other. sheet(i) gives sheet i (from 0) when its turn
// comes, so the sheets need not all be held at once.
PrintDocument sheetsDocument(const LabelLayout &paper, int sheetCount, std::function<PrintSource(int)> sheet,
                             int copies);

// One print document on the printer: nothing at all when it has no sheets; otherwise sets
// the paper to the document's (LayoutPaper::require: a printer that cannot take it is a
// QuillaneError saying so, and no document is begun), begins the document (its title, the
// printer's own copy count set to 1: copies are sheets of the document, coordinates from
// the printable area), paints it and ends it. progress, when given, is told after every
// sheet and may cancel the run. On any failure the document is aborted and QuillaneError
// is thrown with a message naming the printer; a cancelled run returns Cancelled. Aborted
// or cancelled, nothing reaches a printer queue: the job is handed to the queue only once
// it is whole (PrinterJob). A PDF printer's file, though, may hold what was drawn before
// the end: PdfExport::write keeps such a file from its target.
PrintOutcome printDocumentOn(QPrinter &printer, const PrintDocument &document, const PrintProgress &progress = {});

// printDocumentOn(printer, pageDocument(source, copies)).
void printPageOn(QPrinter &printer, const PrintSource &source, int copies);

// printDocumentOn(printer, sheetsDocument(...)).
void printSheetsOn(QPrinter &printer, const LabelLayout &paper, int sheetCount,
                   const std::function<PrintSource(int)> &sheet, int copies);
