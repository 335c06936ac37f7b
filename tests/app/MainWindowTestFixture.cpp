/*
 * Implements the MainWindowTest fixtures. SetUp clears the scripted prompts and makes a scratch
 * program folder, and start builds and shows the window. The helpers queue dialog answers, or swap
 * in a printer-queue source, before the window asks for them. MainWindowWithPageTest runs the base
 * setup, starts the window, opens a page and clears the prompt log, so its tests begin with
 * nothing recorded.
 */
#include "MainWindowTestFixture.h"

#include <QApplication>
#include <QFile>

#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "layoutdialogs/LayoutChooser.h"
#include "layoutdialogs/LayoutChooser.h"

void MainWindowTest::SetUp()
{
    m_prompts.reset();
    m_folder = std::make_unique<ScopedProgramDirectory>();
}

void MainWindowTest::TearDown()
{
    if (m_window) {
        m_window->close();
        m_window.reset();
    }
    m_folder.reset();
    m_prompts.reset();
}

MainWindow &MainWindowTest::start(bool withLayoutFile)
{
    if (withLayoutFile)
        QFile::copy(QStringLiteral(LAYOUT_FILE), m_folder->file(QStringLiteral("QLNML.LLO")));
    m_window = std::make_unique<MainWindow>();
    m_window->show();
    QApplication::processEvents();
    QApplication::processEvents();
    return *m_window;
}

void MainWindowTest::chooseLayoutRow(int row)
{
    ScriptedPrompts::instance().dialogAnswers.push_back([row](QDialog &dialog) {
        // A dialog of any other type is rejected rather than given a row.
        auto *select = qobject_cast<LayoutChooser *>(&dialog);
        if (!select)
            return int(QDialog::Rejected);
        select->setCurrentRow(row);
        return int(QDialog::Accepted);
    });
}

void MainWindowTest::newPage()
{
    chooseLayoutRow(0);
    m_window->newPage();
}

void MainWindowTest::setPrinterPresent(bool present)
{
    m_window->setPrintQueues([present] {
        // Present gives one queue named PDF that is also the default. Otherwise PrintQueues is
        // empty: no queue and no default.
        return present ? PrintQueues{{QStringLiteral("PDF")}, QStringLiteral("PDF")} : PrintQueues{};
    });
}

void MainWindowWithPageTest::SetUp()
{
    MainWindowTest::SetUp();
    start();
    newPage();
    m_prompts.reset();
}
