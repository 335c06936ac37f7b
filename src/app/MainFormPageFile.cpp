#include "app/TMainForm.h"

#include <QApplication>
#include <QFileInfo>

#include "platform/Cursors.h"
#include "platform/Prompts.h"
#include "platform/TMRUFileList.h"
#include "sheet/TQLNPagePanel.h"

void TMainForm::OpenQuillaneFile(const QString &fileName)
{
    const QString path = fileName; // the caller may pass CurrentFileName, cleared below
    StartupPending = true;
    CurrentFileName.clear();
    CloseEditor();
    if (!QFileInfo(path).isFile()) {
        Inform(QStringLiteral("File ") + path + QStringLiteral(" no longer exists"));
    } else {
        try {
            HourglassCursor();
            QuillanePanel->ResetAllCells();
            QuillanePanel->ReadLabelPageFile(path);
            DefaultCursor();
            CurrentFileName = path;
            MRUList->AddItem(path);
        } catch (const std::exception &) {
            CurrentFileName.clear();
            Inform(QStringLiteral("Unable to open ") + path + QStringLiteral(". Possibly ")
                   + QLatin1Char('\r') + QStringLiteral("corrupted, possibly not a File Folder Label file"));
            DefaultCursor();
        }
    }
    QApplication::processEvents();
    StartupPending = false;
    UpdateControls();
    QuillanePanel->setVisible(!CurrentFileName.isEmpty());
    CurrentCell = 1;
    QuillanePanel->SetSelectedCell(1);
    QuillanePanel->RepaintRequest();
    QApplication::processEvents();
    QuillanePanel->FireCellEvent(1);
    SetModified(false);
    UpdateControls();
    DefaultCursor();
    UpdateCaption();
}

bool TMainForm::SaveQuillaneFileReportingResult(const QString &path)
{
    bool saved = false;
    try {
        HourglassCursor();
        CloseEditor();
        QuillanePanel->WriteLabelPageFile(path);
        DefaultCursor();
        CurrentFileName = path;
        SetModified(false);
        saved = true;
    } catch (const std::exception &) {
        // Not reported: the page stays as it was, still marked as changed, and the file
        // on disk is the one saved before.
        DefaultCursor();
    }
    QApplication::processEvents();
    UpdateControls();
    UpdateCaption();
    return saved;
}

void TMainForm::SaveQuillaneFile(const QString &path)
{
    SaveQuillaneFileReportingResult(path);
}
