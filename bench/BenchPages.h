#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "richtext/RichText.h"
#include "page/LabelLayout.h"

class LabelPage;

// The pages the benchmarks work on: every cell a 3-to-5-line address in mixed faces
// (Liberation Sans, Serif and Mono), styles and sizes (8 to 12 points).
class QPrinter;
struct LabelPicture;

namespace BenchPages {

// The shipped 30-label US Letter address sheet (3 x 10, 1" x 2-5/8"), read from the layout
// file built beside the benchmark.
LabelLayout thirtyLabelLayout();
// The shipped 20-label US Letter address sheet (2 x 10, 1" x 4"): wide enough for an
// Intelligent Mail barcode.
LabelLayout twentyLabelLayout();
// 200 labels, the most a page holds: 10 x 20 labels of 0.8" x 0.5" on US Letter. No
// shipped layout has that many cells.
LabelLayout twoHundredLabelLayout();
// The layout for a label count: 30 or 200.
LabelLayout layoutFor(int labels);

// Address n (from 0): 3, 4 or 5 lines, name first.
RichText address(int n);
// An address of exactly five lines that fits a cell of the 30-label sheet with room to
// spare on every line, and one more line does not fit.
RichText fiveLineAddress();

// The page file bytes of the layout with address k - 1 in cell k.
QByteArray pageBytes(const LabelLayout &layout);
// Puts the layout and the addresses into the page (through the page file reader, as
// opening a page does).
void loadPage(LabelPage &page, const LabelLayout &layout);

// A return-address logo: 600 x 300 pixels of colour and lines (a PNG of some 20 KB),
// shown at 0.5 x 0.25 inch.
LabelPicture logo();
// Sets the printer to write a PDF at 600 dpi on Letter paper without margins.
void setUpPdfPrinter(QPrinter &printer, const QString &path);

// A folder for the run's files, removed at exit.
QString scratchFolder();
// The layout file built with the program.
QString shippedLayoutFile();

} // namespace BenchPages
