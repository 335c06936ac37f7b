#include "app/MainWindow.h"

#include <QApplication>
#include <QFileInfo>

#include <optional>

#include "widgetbase/Cursors.h"
#include "widgetbase/Prompts.h"
#include "widgetbase/QuillaneApplication.h"
#include "platform/QuillaneError.h"
#include "widgetbase/RecentFiles.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "pageeditor/PagePanel.h"

bool MainWindow::openPageFile(const QString &fileName)
{
    const QString path = fileName; // the caller may pass the document's own file name
    closeEditor();
    bool read = false;
    if (!QFileInfo(path).isFile()) {
        inform(QStringLiteral("File ") + path + QStringLiteral(" no longer exists"));
    } else {
        try {
            hourglassCursor();
            // The page is read whole before any of it replaces the page shown.
            m_document->open(path);
            read = true;
        } catch (const std::exception &) {
        }
        defaultCursor();
        if (!read)
            inform(QStringLiteral("Unable to open ") + path + QStringLiteral(". Possibly ") + QLatin1Char('\r')
                   + QStringLiteral("corrupted, possibly not a File Folder Label file"));
    }
    if (!read) {
        // The page shown stays as it was: its cells, its name, its modified state and the
        // editor over its current cell.
        reopenEditor();
        updateControls();
        return false;
    }

    std::optional<QuillaneError> notRemembered;
    try {
        m_recentFiles->addItem(path);
    } catch (const QuillaneError &error) {
        notRemembered = error; // the page is open all the same; said once it is shown
    }
    // Pending messages run so that the page is painted, but no command can start while
    // the page is being put in place.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    updateControls();
    showFirstLabel();
    updateControls();
    defaultCursor();
    updateCaption();
    if (notRemembered)
        showDefaultErrorReport(*notRemembered);
    return true;
}

bool MainWindow::savePageFileReportingResult(const QString &path)
{
    bool saved = false;
    try {
        hourglassCursor();
        closeEditor();
        m_document->save(path);
        defaultCursor();
        saved = true;
    } catch (const std::exception &) {
        // Not reported: the page stays as it was, still marked as changed, and the file
        // on disk is the one saved before.
        defaultCursor();
    }
    QApplication::processEvents();
    updateControls();
    updateCaption();
    return saved;
}

void MainWindow::savePageFile(const QString &path)
{
    savePageFileReportingResult(path);
}

void MainWindow::showFirstLabel()
{
    m_pagePanel->show();
    m_pagePanel->setSelectedCell(1);
    m_pagePanel->requestRepaint();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    m_pagePanel->activateCell(1);
}
