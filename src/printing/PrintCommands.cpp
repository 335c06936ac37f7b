#include "printing/PrintCommands.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

#include "platform/CenterForm.h"
#include "platform/Cursors.h"
#include "platform/PrinterNudges.h"
#include "platform/Prompts.h"
#include "printing/LayoutPaper.h"
#include "printing/PrintPage.h"
#include "printing/TLabelPrintPrep.h"
#include "printing/TPrintFineTune.h"
#include "richtext/RichText.h"
#include "sheet/TQLNPagePanel.h"

namespace {
std::unique_ptr<QPrinter> &PrinterSlot()
{
    static std::unique_ptr<QPrinter> printer;
    return printer;
}

void ReleasePrinter()
{
    PrinterSlot().reset();
}

} // namespace

QPrinter &CurrentPrinter()
{
    std::unique_ptr<QPrinter> &printer = PrinterSlot();
    if (!printer) {
        printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        qAddPostRoutine(ReleasePrinter);
    }
    return *printer;
}

bool RunPrintPage(QWidget *parent, TQLNPagePanel &panel, QPrinter &printer)
{
    // The layout's paper is shown by the dialog's Setup; the run sets it again, after
    // anything the user chose there, and says so when the printer cannot take it.
    LayoutPaper::apply(printer, panel.CurrentLayout());
    int copies = 0;
    {
        TLabelPrintPrep dialog(printer, parent);
        dialog.SetLayout(panel.CurrentLayout());
        std::array<bool, TLabelPrintPrep::FlagCount> empty{};
        for (int n = 1; n <= panel.LabelsPerPage() && n <= TLabelPrintPrep::FlagCount; ++n) {
            const RichText *text = panel.CellText(n);
            empty[std::size_t(n - 1)] = !text || text->IsEmpty();
        }
        dialog.setEmptyLabels(empty);
        CenterForm(&dialog);
        if (Prompts::Current().RunDialog(dialog) != TLabelPrintPrep::PrintResult)
            return false;
        auto &flags = panel.LabelsToPrint();
        for (std::size_t i = 0; i + 1 < flags.size(); ++i)
            flags[i + 1] = dialog.LabelChecked[i];
        copies = dialog.Copies();
    }
    if (copies < 1)
        return false;

    BusyCursor busy;
    const PrinterNudges &nudges = Nudges();
    panel.SetTopMarginNudgeThousandthInches(nudges.TopMarginNudge);
    panel.SetLeftMarginNudgeThousandthInches(nudges.LeftMarginNudge);
    panel.SetVerticalSpacingThousandthInches(nudges.VerticalSpacing);
    panel.SetHorizontalSpacingThousandthInches(nudges.HorizontalSpacing);
    PrintPageOn(printer, PrintSource::FromPanel(panel), copies);
    return true;
}

bool RunPrintSetup(QWidget *parent, QPrinter &printer, const TLabelLayoutRecord *pageLayout)
{
    if (pageLayout)
        LayoutPaper::apply(printer, *pageLayout);
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrinterSetupDialog1"));
    dialog.setWindowTitle(QStringLiteral("Print Setup"));
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    return Prompts::Current().RunDialog(dialog) == QDialog::Accepted;
}

bool RunPrinterFineTuning(QWidget *parent, const TLabelLayoutRecord *pageLayout, QPrinter *printer)
{
    TPrintFineTune dialog(parent);
    dialog.SetCalibration(pageLayout, printer);
    CenterForm(&dialog);
    return Prompts::Current().RunDialog(dialog) == QDialog::Accepted;
}
