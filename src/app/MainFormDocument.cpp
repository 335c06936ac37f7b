#include "app/TMainForm.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

#include <algorithm>

#include "platform/Cursors.h"
#include "platform/Identity.h"
#include "platform/Prompts.h"
#include "platform/TMRUFileList.h"
#include "richtext/RichTextEditor.h"
#include "sheet/TQLNPagePanel.h"
#include "sheet/TSelectLayout.h"

namespace {

QString FileFilter()
{
    return GlobalFileDescription + QStringLiteral(" (*.") + GlobalFileExtension + QLatin1Char(')');
}

// The extension from the last "." of the file-name part, dot included.
QString ExtensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

void TMainForm::New1Click()
{
    const std::optional<QString> name = TSelectLayout::ChooseLayout(QuillanePanel->LayoutTable(), this);
    if (!name)
        return;
    // A layout the page cannot hold is refused before the page is asked about or emptied.
    if (const std::optional<TLabelLayoutRecord> layout = QuillanePanel->LayoutTable().Find(*name))
        layout->CheckFitsOnPanel();
    if (!CheckSaveNeeded())
        return;
    HourglassCursor();
    CloseEditor();
    DefaultCursor();
    SetModified(false);
    CurrentFileName.clear();
    QuillanePanel->ResetAllCells();
    QuillanePanel->ApplyLayout(*name, false);
    QuillanePanel->show();
    CurrentCell = 1;
    QuillanePanel->SetSelectedCell(1);
    QuillanePanel->RepaintRequest();
    QApplication::processEvents();
    QuillanePanel->FireCellEvent(1);
    UpdateControls();
    UpdateCaption();
}

void TMainForm::Open1Click()
{
    CloseEditor();
    if (!CheckSaveNeeded())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Open ") + GlobalFileDescription;
    request.directory = ProgramDirectory();
    request.filter = FileFilter();
    request.defaultSuffix = GlobalFileExtension;
    const std::optional<QString> path = Prompts::Current().OpenFileName(this, request);
    if (!path) {
        if (PageShown() && CurrentCell >= 1 && CurrentCell <= QuillanePanel->LabelsPerPage()) {
            try {
                QuillanePanel->FireCellEvent(CurrentCell);
            } catch (const std::exception &) {
                // Reopening the editor is a courtesy; the page itself is unchanged.
            }
        }
        return;
    }
    if (ExtensionOf(*path).toUpper() != QLatin1Char('.') + GlobalFileExtension) {
        Inform(QStringLiteral("Must be a ") + GlobalFileDescription + QStringLiteral(" (*.")
               + GlobalFileExtension + QLatin1Char(')'));
        return;
    }
    OpenQuillaneFile(*path);
}

void TMainForm::mnuSaveClick()
{
    SavedCaretPosition = WPRichText1->CaretPosition();
    SavedAttributes = WPRichText1->InsertionAttributes();
    bool saved = true;
    if (!CurrentFileName.isEmpty())
        saved = SaveQuillaneFileReportingResult(CurrentFileName);
    if (CurrentCell >= 1 && CurrentCell <= QuillanePanel->LabelsPerPage())
        QuillanePanel->FireCellEvent(CurrentCell);
    WPRichText1->SetCaretPosition(SavedCaretPosition);
    WPRichText1->SetInsertionAttributes(SavedAttributes);
    // A page that could not be written stays marked as changed.
    if (saved)
        SetModified(false);
}

void TMainForm::SavebuttonClick()
{
    if (mnuSave->isEnabled())
        mnuSaveClick();
    else
        mnuSaveAsClick();
}

bool TMainForm::SaveAsDialog()
{
    for (;;) {
        FileDialogRequest request;
        request.title = QStringLiteral("Save ") + GlobalFileDescription;
        request.directory = ProgramDirectory();
        request.filter = FileFilter();
        request.defaultSuffix = GlobalFileExtension;
        request.confirmOverwrite = true;
        request.fileName = CurrentFileName.isEmpty() ? UntitledFileName()
                                                     : QFileInfo(CurrentFileName).fileName();
        const std::optional<QString> path = Prompts::Current().SaveFileName(this, request);
        if (!path) {
            UpdateControls();
            return false;
        }
        if (ExtensionOf(*path).mid(1, 3).toUpper() != GlobalFileExtension.toUpper()) {
            Inform(QStringLiteral("File extension must be: ") + GlobalFileExtension);
            continue;
        }
        const bool saved = SaveQuillaneFileReportingResult(*path);
        if (saved) {
            SetModified(false);
            MRUList->AddItem(*path);
        }
        UpdateControls();
        return saved;
    }
}

void TMainForm::mnuSaveAsClick()
{
    SaveAsDialog();
}

QString TMainForm::UntitledFileName() const
{
    for (int n = 0;; ++n) {
        const QString candidate = ProgramDirectory() + QStringLiteral("LF")
                                  + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))
                                  + QLatin1Char('.') + GlobalFileExtension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool TMainForm::CheckSaveNeeded()
{
    CloseEditor();
    if (!Modified)
        return true;
    if (!Confirm(QStringLiteral("Save changes?"), QStringLiteral("Save")))
        return true;
    if (!CurrentFileName.isEmpty()) {
        if (!SaveQuillaneFileReportingResult(CurrentFileName)) {
            // The user wants the changes kept and they could not be written: nothing may
            // replace or close the page now.
            Inform(QStringLiteral("The changes could not be saved in ") + CurrentFileName
                   + QStringLiteral(".\rThe page stays open: save it under another name with Save As."));
            return false;
        }
        SetModified(false);
    } else if (SaveAsDialog()) {
        SetModified(false);
    } else {
        // Cancelling the save dialog discards the changes: the caller goes on.
        SetModified(false);
    }
    return true;
}

void TMainForm::mnuCancelChangesClick()
{
    if (!Confirm(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")))
        return;
    HourglassCursor();
    if (!CurrentFileName.isEmpty())
        OpenQuillaneFile(CurrentFileName);
    SetModified(false);
    DefaultCursor();
}

void TMainForm::CancelButtonClick()
{
    if (!Confirm(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")))
        return;
    if (!CurrentFileName.isEmpty())
        OpenQuillaneFile(CurrentFileName);
    SetModified(false);
}

void TMainForm::FireCellEventForCurrentCell()
{
    if (PageShown() && CurrentCell >= 1 && CurrentCell <= QuillanePanel->LabelsPerPage())
        QuillanePanel->FireCellEvent(CurrentCell);
}

// Zoom In stops at the largest zoom; a zoom off the steps of ten (one from the
// preferences) steps by ten from where it is and lands on the largest at the top.
void TMainForm::ZoomPlusButtonClick()
{
    const int zoom = QuillanePanel->Magnification();
    if (zoom >= LargestZoom)
        return;
    CloseEditor();
    QApplication::processEvents();
    QuillanePanel->SetMagnification(std::min(zoom + ZoomStep, LargestZoom));
    UpdateCaption();
    QApplication::processEvents();
    FireCellEventForCurrentCell();
}

// Zoom Out stops at the smallest zoom; a zoom below it (one from the preferences) is left
// as it is.
void TMainForm::ZoomMinusButtonClick()
{
    if (QuillanePanel->Magnification() == SmallestZoom)
        return;
    CloseEditor();
    QApplication::processEvents();
    if (QuillanePanel->Magnification() > SmallestZoom)
        QuillanePanel->SetMagnification(QuillanePanel->Magnification() - ZoomStep);
    QApplication::processEvents();
    FireCellEventForCurrentCell();
    UpdateCaption();
}

void TMainForm::Exit1Click()
{
    close();
}

void TMainForm::MRUItemClick(const QString &fileName)
{
    if (!CheckSaveNeeded())
        return;
    if (QFileInfo(fileName).isFile())
        OpenQuillaneFile(fileName);
    else
        Inform(QStringLiteral("File: ") + fileName + QLatin1Char('\r') + QStringLiteral("no longer exists"));
}

void TMainForm::mnushowHintClick()
{
    // The action has already toggled its own check mark.
    ShowHints = mnuShowHint->isChecked();
    SavePreferences();
    ApplyHintSetting();
}

void TMainForm::mnuChangeLayoutClick()
{
    const std::optional<QString> name = TSelectLayout::ChooseLayout(QuillanePanel->LayoutTable(), this);
    if (!name)
        return;
    CheckSaveNeeded();
    HourglassCursor();
    CloseEditor();
    DefaultCursor();
    // A layout the page cannot hold is refused before anything changes.
    QuillanePanel->ApplyLayout(*name, true);
    SetModified(true);
    CurrentFileName.clear();
    QuillanePanel->show();
    QuillanePanel->RepaintRequest();
    UpdateControls();
    UpdateCaption();
}

void TMainForm::mnuLayoutInfoClick()
{
    Inform(QStringLiteral("Current layout is: ") + QStringLiteral("\r\r") + QuillanePanel->LayoutDescription());
}
