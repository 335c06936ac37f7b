#include "app/TMainForm.h"

#include <QApplication>
#include <QFileInfo>

#include <optional>

#include "platform/Cursors.h"
#include "platform/Prompts.h"
#include "platform/QuillaneApplication.h"
#include "platform/QuillaneError.h"
#include "platform/TMRUFileList.h"
#include "sheet/TQLNPagePanel.h"

bool TMainForm::OpenQuillaneFile(const QString &fileName)
{
    const QString path = fileName; // the caller may pass CurrentFileName
    CloseEditor();
    bool read = false;
    if (!QFileInfo(path).isFile()) {
        Inform(QStringLiteral("File ") + path + QStringLiteral(" no longer exists"));
    } else {
        try {
            HourglassCursor();
            // The page is read whole before any of it replaces the page shown.
            QuillanePanel->ReadLabelPageFile(path);
            read = true;
        } catch (const std::exception &) {
        }
        DefaultCursor();
        if (!read)
            Inform(QStringLiteral("Unable to open ") + path + QStringLiteral(". Possibly ") + QLatin1Char('\r')
                   + QStringLiteral("corrupted, possibly not a File Folder Label file"));
    }
    if (!read) {
        // The page shown stays as it was: its cells, its name, its modified state and the
        // editor over its current cell.
        ReopenEditor();
        UpdateControls();
        return false;
    }

    CurrentFileName = path;
    std::optional<QuillaneError> notRemembered;
    try {
        MRUList->AddItem(path);
    } catch (const QuillaneError &error) {
        notRemembered = error; // the page is open all the same; said once it is shown
    }
    // Pending messages run so that the page is painted, but no command can start while
    // the page is being put in place.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    UpdateControls();
    QuillanePanel->show();
    CurrentCell = 1;
    QuillanePanel->SetSelectedCell(1);
    QuillanePanel->RepaintRequest();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    QuillanePanel->FireCellEvent(1);
    SetModified(false);
    UpdateControls();
    DefaultCursor();
    UpdateCaption();
    if (notRemembered)
        ShowDefaultErrorReport(*notRemembered);
    return true;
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
