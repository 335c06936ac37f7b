// Saves that fail part-way, through the main window: the program says nothing, the page
// stays as it is and marked as changed, and the file saved before is untouched.
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "MainFormTestFixture.h"
#include "common/FaultInjection.h"
#include "platform/TMRUFileList.h"
#include "richtext/RichText.h"
#include "richtext/RichTextEditor.h"
#include "sheet/TQLNPagePanel.h"

namespace {

class SaveFaults : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        Start();
        NewPage();
        ASSERT_TRUE(QDir().mkpath(Folder()));
        Type(QStringLiteral("Jane Doe"));
        m_prompts.saveAnswers = {Page()};
        m_form->mnuSaveAsClick();
        ASSERT_FALSE(m_form->Modified);
        m_prompts.Reset();
    }

    QString Folder() const { return m_folder->File(QStringLiteral("pages")); }
    QString Page() const { return Folder() + QStringLiteral("/PAGE.QLN"); }
    void Type(const QString &text) { QTest::keyClicks(m_form->WPRichText1, text); }

    // After a failed save: nothing said, the changes kept and marked, the file as it was
    // and nothing else left beside it.
    void ExpectFailedQuietly(const QByteArray &previous, const QString &text)
    {
        EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(m_form->Modified);
        EXPECT_TRUE(m_form->Savebutton->isVisibleTo(m_form.get()));
        EXPECT_EQ(m_form->CurrentFileName, Page());
        EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), text);
        EXPECT_EQ(ReadFileBytes(Page()), previous);
        EXPECT_EQ(FilesIn(Folder()), QStringList{QStringLiteral("PAGE.QLN")});
    }

    // Once the fault is gone the same command saves, and the file holds the new text.
    void ExpectSaveWorksAgain(const QString &text)
    {
        m_form->mnuSaveClick();
        EXPECT_FALSE(m_form->Modified);
        m_form->OpenQuillaneFile(Page());
        EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), text);
    }
};

struct SaveFault
{
    const char *name;
    // Sets the fault up; a null result means this machine cannot make it.
    std::function<std::shared_ptr<void>(const QString &folder, qint64 fileSize)> make;
};

const SaveFault SaveFaultCases[] = {
    {"the folder refuses new files",
     [](const QString &folder, qint64) -> std::shared_ptr<void> {
         auto fault = std::make_shared<ScopedReadOnlyFolder>(folder);
         return fault->Active() ? fault : nullptr;
     }},
    {"the disk fills up half way through the file",
     [](const QString &, qint64 fileSize) -> std::shared_ptr<void> {
         auto fault = std::make_shared<ScopedFileSizeLimit>(fileSize / 2);
         return fault->Active() ? fault : nullptr;
     }},
    {"the disk is full before the first byte",
     [](const QString &, qint64) -> std::shared_ptr<void> {
         auto fault = std::make_shared<ScopedFileSizeLimit>(0);
         return fault->Active() ? fault : nullptr;
     }},
};

TEST_F(SaveFaults, FailedSaveSaysNothingAndKeepsTheChangesAndThePreviousFile)
{
    for (const SaveFault &c : SaveFaultCases) {
        SCOPED_TRACE(c.name);
        const QByteArray previous = ReadFileBytes(Page());
        Type(QStringLiteral(", 12 Main Street"));
        const QString text = m_form->QuillanePanel->CellText(1)->PlainText();
        m_prompts.Reset();
        {
            const std::shared_ptr<void> fault = c.make(Folder(), previous.size() + 16);
            if (!fault) {
                ADD_FAILURE() << "this machine cannot make the fault: " << c.name;
                continue;
            }
            m_form->mnuSaveClick();
        }
        ExpectFailedQuietly(previous, text);
        ExpectSaveWorksAgain(text);
    }
}

TEST_F(SaveFaults, SaveAsToAPlaceThatCannotHoldTheFileKeepsThePageAsItWas)
{
    QFile notAFolder(Folder() + QStringLiteral("/NOTES"));
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    const QString places[] = {
        Folder() + QStringLiteral("/NOTES/NEW.QLN"),                        // inside a file
        Folder() + QLatin1Char('/') + QString(296, QLatin1Char('N')) + QStringLiteral(".QLN"), // name too long
        m_folder->File(QStringLiteral("missing/NEW.QLN")),                  // no such folder
    };
    const QByteArray previous = ReadFileBytes(Page());
    Type(QStringLiteral(" Jr"));
    for (const QString &place : places) {
        SCOPED_TRACE(place.toStdString());
        m_prompts.Reset();
        m_prompts.saveAnswers = {place};
        m_form->mnuSaveAsClick();
        EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Save: Save Label Page File")});
        EXPECT_TRUE(m_form->Modified);
        EXPECT_EQ(m_form->CurrentFileName, Page());
        EXPECT_EQ(m_form->MRUList->Items().constFirst(), Page());
        EXPECT_EQ(ReadFileBytes(Page()), previous);
        EXPECT_FALSE(QFile::exists(place));
    }
    m_prompts.Reset();
    ExpectSaveWorksAgain(QStringLiteral("Jane Doe Jr"));
}

// "Save changes?" answered Yes before a command that replaces or closes the page: when the
// save fails, the user is told, the command does not go on and nothing is thrown away.
TEST_F(SaveFaults, ChangesThatCouldNotBeSavedStopNewOpenRecentFileAndClosing)
{
    const QString other = m_folder->File(QStringLiteral("OTHER.QLN"));
    ASSERT_TRUE(QFile::copy(Page(), other));
    const struct {
        const char *what;
        std::function<void(TMainForm &)> command;
    } commands[] = {
        {"New", [](TMainForm &form) {
             ChooseLayoutRow(1);
             form.New1Click();
         }},
        {"Open", [&other](TMainForm &form) {
             ScriptedPrompts::Instance().openAnswers = {other};
             form.Open1Click();
         }},
        {"recent file", [&other](TMainForm &form) { form.MRUItemClick(other); }},
        {"closing", [](TMainForm &form) { form.close(); }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        const QByteArray previous = ReadFileBytes(Page());
        Type(QStringLiteral(" and more"));
        const QString text = m_form->QuillanePanel->CellText(1)->PlainText();
        const QString layout = m_form->QuillanePanel->LayoutDescription();
        m_prompts.Reset();
        m_prompts.confirmAnswers = {true};
        {
            ScopedFileSizeLimit full(0);
            ASSERT_TRUE(full.Active());
            c.command(*m_form);
        }
        // New asks for the layout first.
        const QStringList said = m_prompts.log.mid(m_prompts.log.size() - 2);
        ASSERT_EQ(said.size(), 2) << m_prompts.log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(said[0], QStringLiteral("Confirm: Save: Save changes?"));
        EXPECT_EQ(said[1], QStringLiteral("Inform: The changes could not be saved in ") + Page()
                                        + QStringLiteral(".\rThe page stays open: save it under another name with Save As."));
        EXPECT_TRUE(m_form->isVisible());
        EXPECT_TRUE(m_form->Modified);
        EXPECT_EQ(m_form->CurrentFileName, Page());
        EXPECT_EQ(m_form->QuillanePanel->LayoutDescription(), layout);
        EXPECT_EQ(m_form->QuillanePanel->CellText(1)->PlainText(), text);
        EXPECT_EQ(ReadFileBytes(Page()), previous);
        ExpectSaveWorksAgain(text);
    }
}

} // namespace
