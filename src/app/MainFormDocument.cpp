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
        try {
            ReopenEditor();
        } catch (const std::exception &) {
            // Reopening the editor is a courtesy; the page itself is unchanged.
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

TMainForm::SaveAsResult TMainForm::SaveAsDialog(QString *failedPath)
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
            return SaveAsResult::Cancelled;
        }
        if (ExtensionOf(*path).mid(1, 3).toUpper() != GlobalFileExtension.toUpper()) {
            Inform(QStringLiteral("File extension must be: ") + GlobalFileExtension);
            continue;
        }
        const bool saved = SaveQuillaneFileReportingResult(*path);
        if (saved) {
            SetModified(false);
            MRUList->AddItem(*path);
        } else if (failedPath) {
            *failedPath = *path;
        }
        UpdateControls();
        return saved ? SaveAsResult::Saved : SaveAsResult::Failed;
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
    // The user wants the changes kept. Until they are written nothing may replace or
    // close the page: the command that asked stops and the page stays as it is.
    QString notWritten;
    if (!CurrentFileName.isEmpty()) {
        if (!SaveQuillaneFileReportingResult(CurrentFileName))
            notWritten = CurrentFileName;
    } else if (SaveAsDialog(&notWritten) == SaveAsResult::Cancelled) {
        ReopenEditor();
        return false;
    }
    if (!notWritten.isEmpty()) {
        Inform(QStringLiteral("The changes could not be saved in ") + notWritten
               + QStringLiteral(".\rThe page stays open: save it under another name with Save As."));
        ReopenEditor();
        return false;
    }
    SetModified(false);
    return true;
}

void TMainForm::mnuCancelChangesClick()
{
    if (!Confirm(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")))
        return;
    HourglassCursor();
    // A file that can no longer be read leaves the page and its changes as they are.
    if (!CurrentFileName.isEmpty() && OpenQuillaneFile(CurrentFileName))
        SetModified(false);
    DefaultCursor();
}

void TMainForm::CancelButtonClick()
{
    if (!Confirm(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")))
        return;
    if (!CurrentFileName.isEmpty() && OpenQuillaneFile(CurrentFileName))
        SetModified(false);
}

void TMainForm::FireCellEventForCurrentCell()
{
    if (PageShown() && CurrentCell >= 1 && CurrentCell <= QuillanePanel->LabelsPerPage())
        QuillanePanel->FireCellEvent(CurrentCell);
}

void TMainForm::ReopenEditor()
{
    if (!PageShown() || CurrentCell < 1 || CurrentCell > QuillanePanel->LabelsPerPage())
        return;
    // The hidden editor still holds the cell it was closed over, caret and all.
    const bool sameCell = EditedHolder && EditedHolder == QuillanePanel->CellText(CurrentCell);
    const int caret = WPRichText1->CaretPosition();
    QuillanePanel->FireCellEvent(CurrentCell);
    if (sameCell)
        WPRichText1->SetCaretPosition(caret);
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
    if (QFileInfo(fileName).isFile()) {
        OpenQuillaneFile(fileName);
    } else {
        Inform(QStringLiteral("File: ") + fileName + QLatin1Char('\r') + QStringLiteral("no longer exists"));
        ReopenEditor(); // the page shown stays as it was
    }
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
    if (!CheckSaveNeeded())
        return;
    HourglassCursor();
    CloseEditor();
    DefaultCursor();
    // A layout the page cannot hold is refused before anything changes.
    QuillanePanel->ApplyLayout(*name, true);
    // The same document in a new layout: it keeps its file, and Save writes it there.
    SetModified(true);
    QuillanePanel->show();
    QuillanePanel->RepaintRequest();
    UpdateControls();
    UpdateCaption();
}

void TMainForm::mnuLayoutInfoClick()
{
    Inform(QStringLiteral("Current layout is: ") + QStringLiteral("\r\r") + QuillanePanel->LayoutDescription());
}
