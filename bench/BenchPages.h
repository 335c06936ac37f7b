#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "richtext/RichText.h"
#include "sheet/TLabelLayoutRecord.h"

class TQLNPagePanel;

// The pages the benchmarks work on: every cell a 3-to-5-line address in mixed faces
// (Liberation Sans, Serif and Mono), styles and sizes (8 to 12 points).
namespace BenchPages {

// The shipped 30-label US Letter address sheet (3 x 10, 1" x 2-5/8"), read from the layout
// file built beside the benchmark.
TLabelLayoutRecord ThirtyLabelLayout();
// 200 labels, the most a page holds: 10 x 20 labels of 0.8" x 0.5" on US Letter. No
// shipped layout has that many cells.
TLabelLayoutRecord TwoHundredLabelLayout();
// The layout for a label count: 30 or 200.
TLabelLayoutRecord LayoutFor(int labels);

// Address n (from 0): 3, 4 or 5 lines, name first.
RichText Address(int n);
// An address of exactly five lines that fits a cell of the 30-label sheet with room to
// spare on every line, and one more line does not fit.
RichText FiveLineAddress();

// The page file bytes of the layout with address k - 1 in cell k.
QByteArray PageBytes(const TLabelLayoutRecord &layout);
// Puts the layout and the addresses into the panel (through the page file reader, as
// opening a page does).
void LoadPanel(TQLNPagePanel &panel, const TLabelLayoutRecord &layout);

// A folder for the run's files, removed at exit.
QString ScratchFolder();
// The layout file built with the program.
QString ShippedLayoutFile();

} // namespace BenchPages
