/*
 * Fills copies of the shown page's first label from an address list and puts the result out as
 * printed sheets, one PDF file, or label page files. fillFromAddressList runs the fill dialog,
 * whose check callback reads the list and builds a FilledSheets into a local that the preview
 * callback and the later output steps then read. Once the dialog is accepted, the user confirms a
 * summary question, then putOutFilledSheets writes the chosen output under a SheetProgressDialog,
 * and a message tells what was written or where it stopped. The preview's own Print goes through
 * previewFilledSheets and printWithProgress, the same printing path that OK takes.
 */
#include "app/MainWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPrinter>

#include <optional>

#include "fill/AddressList.h"
#include "fill/AddressListReader.h"
#include "fill/FilledSheets.h"
#include "filldialog/FillFromListDialog.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/Cursors.h"
#include "fill/FillOutput.h"
#include "filldialog/FillFromListDialog.h"
#include "widgetbase/CenterWindow.h"
#include "widgetbase/Cursors.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "widgetbase/Prompts.h"
#include "platform/QuillaneError.h"
#include "printing/PdfExport.h"
#include "printdialogs/PrintCommands.h"
#include "printing/PrintProgress.h"
#include "printdialogs/PrintPreviewDialog.h"
#include "printing/SheetPreview.h"
#include "printdialogs/SheetProgressDialog.h"
#include "printdialogs/PrintCommands.h"
#include "printdialogs/SheetProgressDialog.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// Caption for every dialog, progress window and message box of the fill.
const QString FillCaption = QStringLiteral("Fill from Address List");
// Messages here break their lines with a carriage return.
const QChar CR = QLatin1Char('\r');
// A message box shows this many warnings; the rest are counted.
constexpr int ShownWarnings = 8;

// A number in the user's locale followed by the singular or plural noun: count(1, "sheet",
// "sheets") gives "1 sheet", and count(1200, ...) gives "1,200 sheets" in an English locale.
QString count(qint64 n, const QString &one, const QString &many)
{
    return QLocale().toString(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

QString warningLines(const QStringList &warnings)
{
    // No warnings add no text, so the summary ends with its sentence.
    if (warnings.isEmpty())
        return QString();
    // A blank line, then the heading, with each warning on its own line after it.
    QString text = CR + QString(CR) + QStringLiteral("Please check:");
    for (qsizetype i = 0; i < warnings.size() && i < ShownWarnings; ++i)
        text += CR + warnings[i];
    // For example, 11 warnings show the first 8 and then "and 3 more".
    if (warnings.size() > ShownWarnings)
        text += CR + QStringLiteral("and %1 more").arg(QLocale().toString(warnings.size() - ShownWarnings));
    return text;
}

// What the fill found, said before anything is printed or written: "friends.csv holds 3
// addresses; starting at label 2 they fill 1 sheet of 30 labels." and the warnings.
QString fillSummary(const QString &listName, const FilledSheets &filled)
{
    // The list's own warnings come before the warnings the fill found.
    return QStringLiteral("%1 holds %2; starting at label %3 they fill %4 of %5.")
               .arg(listName, count(filled.records, QStringLiteral("address"), QStringLiteral("addresses")),
                    QLocale().toString(filled.firstLabel),
                    count(filled.sheetCount(), QStringLiteral("sheet"), QStringLiteral("sheets")),
                    count(filled.labelsPerPage(), QStringLiteral("label"), QStringLiteral("labels")))
           + warningLines(filled.listWarnings + filled.warnings);
}

QString printQuestion(int sheets, int copies)
{
    // Starts with a blank line so it can follow the summary; one sheet is "it". With 3 copies it
    // reads "Print them, 3 times?", and with one copy just "Print them?".
    return CR + QString(CR) + QStringLiteral("Print ") + (sheets == 1 ? QStringLiteral("it") : QStringLiteral("them"))
           + (copies > 1 ? QStringLiteral(", %1 times?").arg(QLocale().toString(copies)) : QStringLiteral("?"));
}

// "Address 120 of 50,000 — about 1 min left", as the print counts its sheets.
QString addressProgressText(int done, int total, qint64 elapsedMs)
{
    return progressText(QStringLiteral("Address"), done, total, elapsedMs);
}

// The filled sheets on the printer with a progress dialog; false when the user stopped
// them, which is then said (nothing reaches the printer).
bool printWithProgress(QWidget *parent, QPrinter &printer, const FilledSheets &filled, const PrinterNudges &nudges,
                       int copies)
{
    // A printer set to PDF output is named by its file, otherwise by the printer's name.
    const QString name = printer.outputFormat() == QPrinter::PdfFormat ? QDir::toNativeSeparators(printer.outputFileName())
                                                                       : printer.printerName();
    FillOutput output;
    output.printer = &printer;
    output.copies = copies;
    output.nudges = nudges;
    PrintOutcome outcome = PrintOutcome::Finished;
    {
        // The progress dialog lives only in this block, so it is gone before the stopped message
        // appears.
        SheetProgressDialog progress(FillCaption, QStringLiteral("Printing on ") + name, parent);
        outcome = putOutFilledSheets(filled, output, progress.progress()).outcome;
    }
    // Only a cancelled outcome counts as stopped; every other outcome returns true.
    if (outcome == PrintOutcome::Cancelled) {
        Prompts::current().inform(parent, QStringLiteral("Printing was stopped; nothing was sent to ") + name
                                              + QLatin1Char('.'));
        return false;
    }
    return true;
}

} // namespace

void MainWindow::fillFromAddressList()
{
    // With no page shown the command does nothing.
    if (!isPageShown())
        return;
    // The page on screen is only read: label 1 is the model, the sheets are new pages.
    const LabelPage &page = m_document->page();
    const LabelLayout layout = page.layout();
    // A first label with no text gives an empty model.
    const RichText model = page.cellText(1) ? *page.cellText(1) : RichText();
    // Dialogs start in the page file's folder when the page has one, otherwise in the usual page
    // folder.
    const QString startFolder = m_document->isTitled() ? QFileInfo(m_document->fileName()).absolutePath()
                                                      : pageDialogFolder();

    FillFromListDialog dialog(page.labelsPerPage(), findPrinter(), startFolder, this);
    dialog.setListFileName(storedAddressList());
    // The PDF's default name is the page's base name, or "Labels" for an untitled page, plus
    // ".pdf", in the start folder.
    dialog.setPdfFileName(QDir(startFolder).filePath(
        (m_document->isTitled() ? QFileInfo(m_document->fileName()).completeBaseName() : QStringLiteral("Labels"))
        + QStringLiteral(".pdf")));
    // The list is read and checked against the model while the dialog is open, so that a
    // bad list or model is reported there and the user can choose again. A long list
    // shows its progress; Cancel leaves the dialog as it was.
    FilledSheets filled;
    // The callback captures filled by reference and writes it only when the check passes. The
    // preview and the output steps below read that last result, so they see the sheets of the list
    // that was checked last.
    dialog.setCheck([&](const FillFromListDialog &d) {
        try {
            SheetProgressDialog progress(FillCaption, QStringLiteral("Reading and checking ")
                                                          + QDir::toNativeSeparators(d.listFileName()), &dialog);
            progress.setProgressText(addressProgressText);
            AddressList list;
            {
                // The busy cursor covers only the reading of the file; the fill that follows shows
                // its own progress.
                BusyCursor busy;
                list = AddressList::readFile(d.listFileName());
            }
            std::optional<FilledSheets> checked = FilledSheets::fill(
                layout, model, AddressSources::fromList(std::move(list)), d.firstLabel(), progress.progress());
            // A fill that gives no sheets returns false, which keeps the dialog open.
            if (!checked)
                return false;
            filled = std::move(*checked);
            return true;
        } catch (const QuillaneError &error) {
            // A list error is thrown again with the list's file name in front, e.g. "friends.csv:
            // " followed by the original message.
            throw QuillaneError(QFileInfo(d.listFileName()).fileName() + QStringLiteral(": ") + error.message());
        }
    });
    // The sheets as they will print, after the same check; its Print asks as OK does.
    dialog.setPreview([&](const FillFromListDialog &d) {
        // The preview's question is the summary followed by the print question, the same text OK
        // asks.
        return previewFilledSheets(filled, d.copies(),
                                   fillSummary(QFileInfo(d.listFileName()).fileName(), filled)
                                       + printQuestion(filled.sheetCount(), d.copies()));
    });
    dialog.adjustSize(); // its size comes from its layout, needed for centring
    centerWindow(&dialog);
    const int result = Prompts::current().runDialog(dialog);
    // Any other result ends the command, and the list's path is not stored.
    if (result != QDialog::Accepted && result != FillFromListDialog::PrintedResult)
        return;
    const QString listFile = dialog.listFileName();
    const QString listName = QFileInfo(listFile).fileName();
    // Stored even when the preview already printed; in that case nothing more is done, so the
    // sheets are not printed twice.
    storeAddressList(QFileInfo(listFile).absoluteFilePath());
    if (result == FillFromListDialog::PrintedResult)
        return;

    const int sheets = filled.sheetCount();
    QString question = fillSummary(listName, filled);
    // Written files take the page's base name, or the list's base name for an untitled page.
    const QString baseName = m_document->isTitled() ? QFileInfo(m_document->fileName()).completeBaseName()
                                                   : QFileInfo(listFile).completeBaseName();
    const QString folder = dialog.folder();
    const QString pdf = dialog.pdfFileName();
    if (dialog.writePdf()) {
        question += CR + QString(CR) + QStringLiteral("Write ") + (sheets == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                    + QStringLiteral(" to ") + QDir::toNativeSeparators(pdf) + QLatin1Char('?');
    } else if (dialog.writePages()) {
        // The names of the first and last sheet files, shown as a range unless there is only one
        // sheet.
        const QString first = FilledSheets::sheetFileName(baseName, 1, sheets);
        const QString last = FilledSheets::sheetFileName(baseName, sheets, sheets);
        question += CR + QString(CR) + QStringLiteral("Write ")
                    + (sheets == 1 ? first : first + QStringLiteral(" to ") + last) + QStringLiteral(" in ")
                    + QDir::toNativeSeparators(folder) + QLatin1Char('?');
    } else {
        question += printQuestion(sheets, dialog.copies());
    }
    // No ends the command before anything is written or printed.
    if (!Prompts::current().confirm(this, question, FillCaption))
        return;

    if (dialog.writePdf()) {
        // An existing PDF needs a second yes; No leaves it untouched.
        if (QFileInfo::exists(pdf)
            && !Prompts::current().confirm(this, QDir::toNativeSeparators(pdf) + QStringLiteral(" exists already. Replace it?"),
                                           FillCaption))
            return;
        // The layout's own places, as Export as PDF writes a page.
        FillOutput output;
        output.kind = FillOutput::Kind::Pdf;
        output.path = pdf;
        output.name = baseName;
        // Noted before writing, so the stopped message can say whether an earlier file was left as
        // it was or no file was written.
        const bool replacing = QFileInfo::exists(pdf);
        PrintOutcome outcome = PrintOutcome::Finished;
        {
            SheetProgressDialog progress(FillCaption, QStringLiteral("Writing ") + QDir::toNativeSeparators(pdf), this);
            outcome = putOutFilledSheets(filled, output, progress.progress()).outcome;
        }
        if (outcome == PrintOutcome::Cancelled) {
            Prompts::current().inform(this, QStringLiteral("Writing the PDF was stopped; ")
                                                + QDir::toNativeSeparators(pdf)
                                                + (replacing ? QStringLiteral(" was left as it was.")
                                                             : QStringLiteral(" was not written.")));
            return;
        }
        Prompts::current().inform(this, QStringLiteral("Wrote %1 to %2.")
                                            .arg(count(sheets, QStringLiteral("sheet"), QStringLiteral("sheets")),
                                                 QDir::toNativeSeparators(pdf)));
        return;
    }

    if (dialog.writePages()) {
        // Only the names that already exist in the folder are counted in the question below.
        const QStringList existing = filled.existingPageFiles(folder, baseName);
        if (!existing.isEmpty()
            && !Prompts::current().confirm(this,
                                           count(int(existing.size()), QStringLiteral("of these files exists"),
                                                 QStringLiteral("of these files exist"))
                                               + QStringLiteral(" already in ") + QDir::toNativeSeparators(folder)
                                               + QStringLiteral(". Replace ")
                                               + (existing.size() == 1 ? QStringLiteral("it?") : QStringLiteral("them?")),
                                           FillCaption)) {
            return;
        }
        FillOutput output;
        output.kind = FillOutput::Kind::PageFiles;
        output.path = folder;
        output.name = baseName;
        FillResult result;
        {
            SheetProgressDialog progress(FillCaption, QStringLiteral("Writing label page files in ")
                                                          + QDir::toNativeSeparators(folder), this);
            result = putOutFilledSheets(filled, output, progress.progress());
        }
        // The files written in full before the output ended or was stopped.
        const QStringList &written = result.written;
        const bool stopped = result.outcome == PrintOutcome::Cancelled;
        if (stopped) {
            // The files written are whole sheets; they stay, named, so the user knows
            // which sheets are done.
            const QString first = QFileInfo(written.first()).fileName();
            const QString last = QFileInfo(written.last()).fileName();
            Prompts::current().inform(
                this, QStringLiteral("Writing the label page files was stopped. %1 of %2 %3 written in %4 (%5); "
                                     "the other sheets were not written.")
                          .arg(QLocale().toString(written.size()),
                               count(sheets, QStringLiteral("file"), QStringLiteral("files")),
                               written.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"),
                               QDir::toNativeSeparators(folder),
                               written.size() == 1 ? first : first + QStringLiteral(" to ") + last));
            return;
        }
        // The count comes from the files actually written, not from the sheet count.
        Prompts::current().inform(this, QStringLiteral("Wrote %1 in %2.")
                                            .arg(count(int(written.size()), QStringLiteral("label page file"),
                                                       QStringLiteral("label page files")),
                                                 QDir::toNativeSeparators(folder)));
        return;
    }
    // The printer choice is noted only when printing was not stopped.
    if (printWithProgress(this, m_printer.settings.printer(), filled, m_printer.settings.nudges(), dialog.copies()))
        notePrinterChoice(true);
}

// Shows the filled sheets in a print preview. Returns true only when printing from the preview ran
// to its end, so the caller knows the sheets have already been printed.
bool MainWindow::previewFilledSheets(const FilledSheets &filled, int copies, const QString &printQuestion)
{
    const PrinterNudges nudges = m_printer.settings.nudges();
    // Without a printer found, no printer is handed to the preview.
    QPrinter *printer = findPrinter() ? &m_printer.settings.printer() : nullptr;
    bool printed = false;
    previewThenPrint(this, filled.document(nudges, 1), filled.layout, nudges, copies, printer, [&](QWidget *preview) {
        // The warnings and the question OK shows; No goes back to the preview.
        if (!Prompts::current().confirm(preview, printQuestion, FillCaption))
            return false;
        // The callback returns true once the user said yes, even if printing was then stopped;
        // printed alone records whether it finished.
        printed = printWithProgress(preview, *printer, filled, nudges, copies);
        return true;
    });
    if (printed)
        notePrinterChoice(true);
    return printed;
}
