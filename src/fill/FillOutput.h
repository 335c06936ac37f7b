#pragma once

#include <QString>
#include <QStringList>

#include "platform/PrinterNudges.h"
#include "printing/PrintProgress.h"

class FilledSheets;
class QPrinter;

// Where the sheets of a fill go once the list is read and checked: onto a printer, into
// one PDF, or one label page file a sheet. The window's Fill from Address List and
// `qlntool fill` put their sheets out through it; it shows nothing, the caller's progress
// hook reports and cancels.
struct FillOutput
{
    enum class Kind { Printer, Pdf, PageFiles };

    Kind kind = Kind::Printer;
    QPrinter *printer = nullptr; // Printer: where the sheets print
    QString path;                // Pdf: the file; PageFiles: the folder
    QString name;                // Pdf: the document's title; PageFiles: the files' base name
    int copies = 1;              // Printer and Pdf
    PrinterNudges nudges;        // Printer and Pdf
    int pdfResolution = 1200;    // Pdf, in dots per inch
    int firstSheet = 0;          // Printer and Pdf: the sheets from this one (from 0) ...
    int sheetCount = -1;         // ... this many of them; below 0: to the last
};

struct FillResult
{
    PrintOutcome outcome = PrintOutcome::Finished;
    // PageFiles: the files written, each whole, also when cancelled part way.
    QStringList written;
};

// Puts the sheets out as output says, telling progress after every sheet. A cancel leaves
// no part of a PDF under its name and sends nothing to a printer; page files written
// before it stay. Throws QuillaneError as PdfExport::write, printDocumentOn and
// FilledSheets::writePages do.
FillResult putOutFilledSheets(const FilledSheets &filled, const FillOutput &output, const PrintProgress &progress = {});
