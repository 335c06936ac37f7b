#include "app/MainWindow.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "platform/Identity.h"
#include "widgetbase/Prompts.h"
#include "widgetbase/QuillaneApplication.h"
#include "platform/QuillaneError.h"
#include "widgetbase/RecentFiles.h"
#include "platform/RecoveryFolder.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "pageeditor/PagePanel.h"
#include "page/PageRecovery.h"

// While the page has unsaved changes, PageRecovery keeps a copy of it in the recovery
// folder, a few seconds behind the user. The page always holds what the editor shows
// (every accepted change is committed to the document at once), so the copy has the label
// being typed into as well. Saving, Cancel Changes, New and Open remove the copy (the
// document's cleaned signal), and so does closing once "Save changes?" is answered
// (mayClose).

void MainWindow::buildRecovery()
{
    m_recovery = new PageRecovery(m_document->page(), recoveryFolder(), this);
    m_recovery->setObjectName(QStringLiteral("recovery"));
    m_recovery->setDocument([this] { return m_document->isModified(); },
                            [this] { return m_document->fileName(); });
    // Every change of the page, whichever command or key made it.
    connect(m_document, &PageDocument::pageChanged, m_recovery, &PageRecovery::noteChange);
    // Saved, opened, started or given up: the copy goes with the changes.
    connect(m_document, &PageDocument::cleaned, m_recovery, &PageRecovery::discard);
    connect(m_recovery, &PageRecovery::writeFailed, this, [](const QString &message) { inform(message); });
}

bool MainWindow::offerRecoveredPages()
{
    QStringList damaged;
    const std::vector<RecoveryCopy> copies = m_recovery->findOrphans(&damaged);
    for (const QString &path : damaged)
        inform(QStringLiteral("A recovery copy of a page cannot be read. It was kept as ") + path
               + QLatin1Char('.'));
    bool recovered = false;
    for (const RecoveryCopy &copy : copies) {
        const QString name = copy.info.owner.isEmpty() ? QStringLiteral("an untitled page") : copy.info.owner;
        const QString time = QLocale().toString(copy.info.written.toLocalTime(), QLocale::ShortFormat);
        const int answer = Prompts::current().choose(
            this,
            ApplicationName + QStringLiteral(" did not close normally. Recover the unsaved changes to ")
                + name + QStringLiteral(" from ") + time + QLatin1Char('?'),
            ApplicationName,
            {QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later")});
        if (answer == 0)
            recovered = recoverPage(copy) || recovered;
        else if (answer == 1)
            QFile::remove(copy.path);
        // Later (also Escape): the copy stays for the next start.
    }
    return recovered;
}

bool MainWindow::recoverPage(const RecoveryCopy &copy)
{
    // A page recovered before this one is asked about as Open asks: its changes are saved
    // or given up only as the user says, and a Save As cancelled keeps this copy for later.
    if (!askToSaveChanges())
        return false;
    try {
        // Not a step of the history: Undo cannot take the page back to its file, and the
        // page stays modified until it is saved or its changes are given up. Save writes
        // the changes to their own file.
        m_document->recover(PageRecovery::readPage(copy), copy.info.owner);
    } catch (const QuillaneError &) {
        inform(QStringLiteral("Unable to open ") + copy.path + QStringLiteral(". Possibly ") + QLatin1Char('\r')
               + QStringLiteral("corrupted, possibly not a File Folder Label file"));
        reopenEditor();
        return false;
    }
    showFirstLabel();
    m_recovery->adopt(copy);
    updateControls();
    updateCaption();
    return true;
}
