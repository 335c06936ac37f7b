#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>

#include <algorithm>

#include "layoutdialogs/LayoutChooser.h"
#include "widgetbase/Cursors.h"
#include "platform/Identity.h"
#include "widgetbase/Prompts.h"
#include "widgetbase/RecentFiles.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "pageeditor/PagePanel.h"
#include "platform/ProgramMode.h"
#include "widgetbase/Prompts.h"
#include "widgetbase/RecentFiles.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "pageeditor/PagePanel.h"

namespace {

QString fileFilter()
{
    return PageFileDescription + QStringLiteral(" (*.") + PageFileExtension + QLatin1Char(')');
}

// The extension from the last "." of the file-name part, dot included.
QString extensionOf(const QString &path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

} // namespace

void MainWindow::newPage()
{
    startNewPage(std::nullopt);
}

void MainWindow::startNewPage(std::optional<int> selectedSheet)
{
    const std::optional<LabelLayout> layout = LayoutChooser::chooseLayout(
        sheetCatalog(), this, [this](QWidget *parent) { return designLayout(parent); }, selectedSheet);
    if (!layout)
        return;
    // A layout the page cannot hold is refused before the page is asked about or emptied.
    layout->checkCellLimit();
    if (!askToSaveChanges())
        return;
    hourglassCursor();
    closeEditor();
    defaultCursor();
    m_document->startNew(*layout);
    m_pagePanel->show();
    m_pagePanel->setSelectedCell(1);
    m_pagePanel->requestRepaint();
    QApplication::processEvents();
    m_pagePanel->activateCell(1);
    updateControls();
    updateCaption();
}

void MainWindow::openPage()
{
    if (!askToSaveChanges())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Open ") + PageFileDescription;
    request.directory = pageDialogFolder();
    request.filter = fileFilter();
    request.defaultSuffix = PageFileExtension;
    const std::optional<QString> path = Prompts::current().openFileName(this, request);
    if (!path) {
        try {
            reopenEditor();
        } catch (const std::exception &) {
            // Reopening the editor is a courtesy; the page itself is unchanged.
        }
        return;
    }
    if (extensionOf(*path).toUpper() != QLatin1Char('.') + PageFileExtension) {
        inform(QStringLiteral("Must be a ") + PageFileDescription + QStringLiteral(" (*.")
               + PageFileExtension + QLatin1Char(')'));
        return;
    }
    rememberPageFolder(*path);
    openPageFile(*path);
}

void MainWindow::savePage()
{
    m_editing.keepCaret(*m_editor);
    if (m_document->isTitled())
        savePageFileReportingResult(m_document->fileName());
    if (currentCell() >= 1 && currentCell() <= m_document->page().labelsPerPage())
        m_pagePanel->activateCell(currentCell());
    m_editing.restoreCaret(*m_editor);
}

void MainWindow::onSaveButtonClicked()
{
    if (m_saveAction->isEnabled())
        savePage();
    else
        savePageAs();
}

MainWindow::SaveAsResult MainWindow::runSaveAsDialog(QString *failedPath)
{
    for (;;) {
        FileDialogRequest request;
        request.title = QStringLiteral("Save ") + PageFileDescription;
        request.directory = pageDialogFolder();
        request.filter = fileFilter();
        request.defaultSuffix = PageFileExtension;
        request.confirmOverwrite = true;
        request.fileName = m_document->isTitled() ? QFileInfo(m_document->fileName()).fileName()
                                                 : untitledFileName();
        const std::optional<QString> path = Prompts::current().saveFileName(this, request);
        if (!path) {
            updateControls();
            return SaveAsResult::Cancelled;
        }
        if (extensionOf(*path).mid(1, 3).toUpper() != PageFileExtension.toUpper()) {
            inform(QStringLiteral("File extension must be: ") + PageFileExtension);
            continue;
        }
        rememberPageFolder(*path);
        const bool saved = savePageFileReportingResult(*path);
        if (saved)
            m_recentFiles->addItem(*path);
        else if (failedPath)
            *failedPath = *path;
        updateControls();
        return saved ? SaveAsResult::Saved : SaveAsResult::Failed;
    }
}

void MainWindow::savePageAs()
{
    runSaveAsDialog();
}

QString MainWindow::untitledFileName() const
{
    for (int n = 0;; ++n) {
        const QString candidate = documentsDirectory() + QStringLiteral("LF")
                                  + QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0'))
                                  + QLatin1Char('.') + PageFileExtension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool MainWindow::askToSaveChanges()
{
    // The page holds every accepted change of the editor, so the question comes while the
    // editor is still open: Cancel leaves it, its caret and its own undo steps untouched.
    if (!m_document->isModified()) {
        closeEditor();
        return true;
    }
    const int answer = Prompts::current().yesNoCancel(this, QStringLiteral("Save changes?"), QStringLiteral("Save"));
    if (answer < 0)
        return false; // Cancel (Escape): the command stops
    closeEditor();
    if (answer == 0)
        return true;
    // The user wants the changes kept. Until they are written nothing may replace or
    // close the page: the command that asked stops and the page stays as it is.
    QString notWritten;
    if (m_document->isTitled()) {
        if (!savePageFileReportingResult(m_document->fileName()))
            notWritten = m_document->fileName();
    } else if (runSaveAsDialog(&notWritten) == SaveAsResult::Cancelled) {
        reopenEditor();
        return false;
    }
    if (!notWritten.isEmpty()) {
        inform(QStringLiteral("The changes could not be saved in ") + notWritten
               + QStringLiteral(".\rThe page stays open: save it under another name with Save As."));
        reopenEditor();
        return false;
    }
    return true;
}

void MainWindow::cancelChanges()
{
    if (!confirm(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")))
        return;
    hourglassCursor();
    // A file that can no longer be read leaves the page and its changes as they are.
    if (m_document->isTitled())
        openPageFile(m_document->fileName());
    defaultCursor();
}

void MainWindow::onCancelButtonClicked()
{
    if (!confirm(QStringLiteral("Cancel all changes?"), QStringLiteral("CANCEL")))
        return;
    if (m_document->isTitled())
        openPageFile(m_document->fileName());
}

void MainWindow::reopenEditorOnCurrentLabel()
{
    if (isPageShown() && currentCell() >= 1 && currentCell() <= m_document->page().labelsPerPage())
        m_pagePanel->activateCell(currentCell());
}

void MainWindow::reopenEditor()
{
    if (!isPageShown() || currentCell() < 1 || currentCell() > m_document->page().labelsPerPage())
        return;
    // The hidden editor still holds the cell it was closed over, caret and all.
    const bool sameCell = m_editing.loadedCell == currentCell();
    const int caret = m_editor->caretPosition();
    m_pagePanel->activateCell(currentCell());
    if (sameCell)
        m_editor->setCaretPosition(caret);
}

// Zoom In stops at the largest zoom; a zoom off the steps of ten (one from the
// preferences) steps by ten from where it is and lands on the largest at the top.
void MainWindow::zoomIn()
{
    const int zoom = m_pagePanel->zoom();
    if (zoom >= LargestZoom)
        return;
    closeEditor();
    QApplication::processEvents();
    m_pagePanel->setZoom(std::min(zoom + ZoomStep, LargestZoom));
    updateCaption();
    updateControls();
    QApplication::processEvents();
    reopenEditorOnCurrentLabel();
}

// Zoom Out stops at the smallest zoom; a zoom below it (one from the preferences) is left
// as it is.
void MainWindow::zoomOut()
{
    if (m_pagePanel->zoom() == SmallestZoom)
        return;
    closeEditor();
    QApplication::processEvents();
    if (m_pagePanel->zoom() > SmallestZoom)
        m_pagePanel->setZoom(m_pagePanel->zoom() - ZoomStep);
    QApplication::processEvents();
    reopenEditorOnCurrentLabel();
    updateCaption();
    updateControls();
}

void MainWindow::exitProgram()
{
    close();
}

void MainWindow::openRecentFile(const QString &fileName)
{
    if (!askToSaveChanges())
        return;
    if (QFileInfo(fileName).isFile()) {
        openPageFile(fileName);
    } else {
        inform(QStringLiteral("File: ") + fileName + QLatin1Char('\r') + QStringLiteral("no longer exists"));
        reopenEditor(); // the page shown stays as it was
    }
}

void MainWindow::openFileFromOutside(const QString &path)
{
    if (m_startupPending) {
        m_startupFile = path; // start-up opens it, not the most recent file
        return;
    }
    bringToFront();
    if (QApplication::activeModalWidget()) {
        // A dialog of this copy is open: the page cannot change under it.
        QApplication::beep();
        return;
    }
    if (!askToSaveChanges())
        return;
    openPageFile(path); // a missing or unreadable file leaves the page shown as it was
}

void MainWindow::toggleHints()
{
    // The action has already toggled its own check mark.
    m_showHints = m_showHintsAction->isChecked();
    savePreferences();
    applyHintSetting();
}

void MainWindow::changeLayout()
{
    const PagePlace before = currentPlace();
    const std::optional<LabelLayout> layout = LayoutChooser::chooseLayout(
        sheetCatalog(), this, [this](QWidget *parent) { return designLayout(parent); });
    if (!layout)
        return;
    if (!askToSaveChanges())
        return;
    hourglassCursor();
    closeEditor();
    defaultCursor();
    // A layout the page cannot hold is refused before anything changes.
    // The same document in a new layout: it keeps its file, and Save writes it there.
    m_document->changeLayout(*layout, before, PagePlace{before.cell, false});
    m_pagePanel->show();
    m_pagePanel->requestRepaint();
    updateControls();
    updateCaption();
}

void MainWindow::showLayoutInfo()
{
    inform(QStringLiteral("Current layout is: ") + QStringLiteral("\r\r") + m_document->page().layoutDescription());
}
