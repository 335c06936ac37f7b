/*
 * Fills new label sheets from an address list, using label 1 of the page as the model, then writes
 * them as page files or prints them. The dialog's check callback reads the list and builds a
 * FilledSheets while the dialog is open. After the dialog is accepted, that result is summarised
 * in a confirmation, and files that already exist need a second confirmation before they are
 * written over. The page on screen is never changed.
 */
#include "app/TMainForm.h"

#include <QDir>
#include <QFileInfo>

#include "fill/AddressList.h"
#include "fill/FilledSheets.h"
#include "fill/TFillFromList.h"
#include "platform/CenterForm.h"
#include "platform/Cursors.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "platform/Prompts.h"
#include "platform/QuillaneError.h"
#include "printing/PrintCommands.h"
#include "richtext/RichText.h"
#include "sheet/TQLNPagePanel.h"

namespace {

const QString FillCaption = QStringLiteral("Fill from Address List");
const QChar CR = QLatin1Char('\r');
// A message box shows this many warnings; the rest are counted.
constexpr int ShownWarnings = 8;

// Count(1, "sheet", "sheets") gives "1 sheet"; 0 and anything above 1 take the plural.
QString Count(int n, const QString &one, const QString &many)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? one : many);
}

// No warnings give an empty string, so the message is unchanged. Ten warnings give a blank line,
// "Please check:", eight warning lines and "and 2 more".
QString WarningLines(const QStringList &warnings)
{
    if (warnings.isEmpty())
        return QString();
    QString text = CR + QString(CR) + QStringLiteral("Please check:");
    for (qsizetype i = 0; i < warnings.size() && i < ShownWarnings; ++i)
        text += CR + warnings[i];
    if (warnings.size() > ShownWarnings)
        text += CR + QStringLiteral("and %1 more").arg(warnings.size() - ShownWarnings);
    return text;
}

} // namespace

void TMainForm::mnuFillFromListClick()
{
    if (!PageShown())
        return;
    // The page on screen is only read: label 1 is the model, the sheets are new pages.
    StoreEditorText();
    const TLabelLayoutRecord layout = QuillanePanel->CurrentLayout();
    // A copy of the model; a cell with no storage gives empty text.
    const RichText model = QuillanePanel->CellText(1) ? *QuillanePanel->CellText(1) : RichText();
    const QString startFolder = CurrentFileName.isEmpty() ? ProgramDirectory()
                                                          : QFileInfo(CurrentFileName).absolutePath();

    TFillFromList dialog(QuillanePanel->LabelsPerPage(), PrinterOK, startFolder, this);
    dialog.setListFileName(StoredAddressList());
    // The list is read and checked against the model while the dialog is open, so that a
    // bad list or model is reported there and the user can choose again.
    FilledSheets filled;
    // filled is captured by reference, and each check overwrites it, so after acceptance it holds
    // the result for the accepted list and first label. A QuillaneError is thrown again with the
    // list file's name in front.
    dialog.setCheck([&](const TFillFromList &d) {
        try {
            filled = FilledSheets::Fill(layout, model, AddressList::ReadFile(d.ListFileName()), d.FirstLabel());
        } catch (const QuillaneError &error) {
            throw QuillaneError(QFileInfo(d.ListFileName()).fileName() + QStringLiteral(": ") + error.Message());
        }
    });
    dialog.adjustSize(); // its size comes from its layout, needed for centring
    CenterForm(&dialog);
    if (Prompts::Current().RunDialog(dialog) != QDialog::Accepted)
        return;
    const QString listFile = dialog.ListFileName();
    const QString listName = QFileInfo(listFile).fileName();
    // The absolute path is stored so the next fill offers this list.
    StoreAddressList(QFileInfo(listFile).absoluteFilePath());

    const int sheets = filled.SheetCount();
    // For example: "names.txt holds 25 addresses; starting at label 3 they fill 2 sheets of 14
    // labels."
    QString question = QStringLiteral("%1 holds %2; starting at label %3 they fill %4 of %5.")
                           .arg(listName, Count(filled.records, QStringLiteral("address"), QStringLiteral("addresses")))
                           .arg(filled.firstLabel)
                           .arg(Count(sheets, QStringLiteral("sheet"), QStringLiteral("sheets")),
                                Count(QuillanePanel->LabelsPerPage(), QStringLiteral("label"), QStringLiteral("labels")));
    question += WarningLines(filled.warnings);
    // The sheets are named after the open file, or after the list file when the page has no file.
    const QString baseName = CurrentFileName.isEmpty() ? QFileInfo(listFile).completeBaseName()
                                                       : QFileInfo(CurrentFileName).completeBaseName();
    const QString folder = dialog.Folder();
    if (dialog.WritePages()) {
        const QString first = FilledSheets::SheetFileName(baseName, 1, sheets);
        const QString last = FilledSheets::SheetFileName(baseName, sheets, sheets);
        question += CR + QString(CR) + QStringLiteral("Write ")
                    + (sheets == 1 ? first : first + QStringLiteral(" to ") + last) + QStringLiteral(" in ")
                    + QDir::toNativeSeparators(folder) + QLatin1Char('?');
    } else {
        question += CR + QString(CR) + QStringLiteral("Print ") + (sheets == 1 ? QStringLiteral("it") : QStringLiteral("them"))
                    + (dialog.Copies() > 1 ? QStringLiteral(", %1 times?").arg(dialog.Copies()) : QStringLiteral("?"));
    }
    if (!Prompts::Current().Confirm(this, question, FillCaption))
        return;

    if (dialog.WritePages()) {
        // The second question appears only when some of the files exist; declining it stops before
        // anything is written.
        const QStringList existing = filled.ExistingPageFiles(folder, baseName);
        if (!existing.isEmpty()
            && !Prompts::Current().Confirm(this,
                                           Count(int(existing.size()), QStringLiteral("of these files exists"),
                                                 QStringLiteral("of these files exist"))
                                               + QStringLiteral(" already in ") + QDir::toNativeSeparators(folder)
                                               + QStringLiteral(". Replace ")
                                               + (existing.size() == 1 ? QStringLiteral("it?") : QStringLiteral("them?")),
                                           FillCaption)) {
            return;
        }
        QStringList written;
        {
            // Scoped so the normal cursor returns before the report is shown.
            BusyCursor busy;
            written = filled.WritePages(folder, baseName);
        }
        Prompts::Current().Inform(this, QStringLiteral("Wrote %1 in %2.")
                                            .arg(Count(int(written.size()), QStringLiteral("label page file"),
                                                       QStringLiteral("label page files")),
                                                 QDir::toNativeSeparators(folder)));
        return;
    }
    // This cursor lasts to the end of the method, through printing.
    BusyCursor busy;
    filled.Print(CurrentPrinter(), Nudges(), dialog.Copies());
}
