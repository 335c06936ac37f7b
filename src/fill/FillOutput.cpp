/*
 * Sends filled sheets to the output that FillOutput::kind names. Page files go through
 * FilledSheets::writePages, which writes every sheet. Printer and PDF output clamp the asked range
 * to the sheets filled, build one print document from that range and hand it to PdfExport::write
 * or printDocumentOn.
 */
#include "fill/FillOutput.h"

#include <QPrinter>

#include <algorithm>

#include "fill/FilledSheets.h"
#include "printing/PdfExport.h"
#include "printing/PrintPage.h"

FillResult putOutFilledSheets(const FilledSheets &filled, const FillOutput &output, const PrintProgress &progress)
{
    FillResult result;
    if (output.kind == FillOutput::Kind::PageFiles) {
        result.written = filled.writePages(output.path, output.name, progress);
        // Only a cancel stops the files short: a failure throws.
        if (result.written.size() < filled.sheetCount())
            result.outcome = PrintOutcome::Cancelled;
        return result;
    }
    const int sheets = filled.sheetCount();
    // The range is cut to the sheets there are. For example, 5 sheets with firstSheet 7 and
    // sheetCount 2 give first 5 and count 0.
    const int first = std::clamp(output.firstSheet, 0, sheets);
    const int count = output.sheetCount < 0 ? sheets - first : std::min(output.sheetCount, sheets - first);
    PrintDocument document = filled.document(output.nudges, output.copies, first, count);
    if (output.kind == FillOutput::Kind::Pdf) {
        document.title = output.name;
        result.outcome = PdfExport::write(document, output.path, progress, output.pdfResolution);
    } else {
        result.outcome = printDocumentOn(*output.printer, document, progress);
    }
    return result;
}
