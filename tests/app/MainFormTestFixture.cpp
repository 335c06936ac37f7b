/*
 * Sets up tests of TMainForm, giving each test cleared scripted prompts, default printer nudges
 * and a program folder of its own. NewPage queues a layout answer before calling New1Click, so the
 * answer is already waiting when the selection dialog opens.
 */
#include "MainFormTestFixture.h"

#include <QApplication>
#include <QFile>

#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "sheet/TSelectLayout.h"

void MainFormTest::SetUp()
{
    m_prompts.Reset();
    Nudges() = PrinterNudges{};
    m_folder = std::make_unique<ScopedProgramDirectory>();
}

void MainFormTest::TearDown()
{
    // The form is closed and destroyed before the program folder is released, so it is gone before
    // its folder is.
    if (m_form) {
        m_form->close();
        m_form.reset();
    }
    m_folder.reset();
    m_prompts.Reset();
}

TMainForm &MainFormTest::Start(bool withLayoutFile)
{
    if (withLayoutFile)
        QFile::copy(QStringLiteral(LAYOUT_FILE), m_folder->File(QStringLiteral("QLNML.LLO")));
    m_form = std::make_unique<TMainForm>();
    m_form->show();
    // Events are processed twice so that work posted by show, and any work that work posts in
    // turn, runs before the test continues.
    QApplication::processEvents();
    QApplication::processEvents();
    return *m_form;
}

void MainFormTest::ChooseLayoutRow(int row)
{
    ScriptedPrompts::Instance().dialogAnswers.push_back([row](QDialog &dialog) {
        auto *select = qobject_cast<TSelectLayout *>(&dialog);
        if (!select)
            return int(QDialog::Rejected);
        select->LayoutList->setCurrentRow(row);
        return int(QDialog::Accepted);
    });
}

void MainFormTest::NewPage()
{
    ChooseLayoutRow(0);
    m_form->New1Click();
}
