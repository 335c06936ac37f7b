#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTextBrowser>

#include "accessories/HelpWindow.h"
#include "accessories/ProgramHelpViewer.h"
#include "common/TestSupport.h"
#include "platform/Help.h"

namespace {

// A program folder holding the built help file.
struct HelpFolder
{
    HelpFolder()
    {
        QFile::copy(QStringLiteral(QUILLANE_HELP_FILE), folder.File(QStringLiteral("QLN.HLP")));
    }
    QString HelpPath() const { return folder.File(QStringLiteral("QLN.HLP")); }
    ScopedProgramDirectory folder;
};

template <typename T>
T *Child(QWidget &window, const char *name)
{
    T *child = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

} // namespace

TEST(HelpWindow, OpensTopicsContentsSearchAndItsOwnHelp)
{
    HelpFolder help;
    HelpWindow window;
    window.ShowFile(help.HelpPath(), 1003);
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("finetuning"));
    EXPECT_TRUE(window.ShownText().contains(QStringLiteral("Worked example")));

    window.ShowFile(help.HelpPath(), 0);
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("contents"));
    EXPECT_EQ(Child<QListWidget>(window, "TopicList")->count(), 13);

    // The search starts with an empty field, even after an earlier search.
    auto *field = Child<QLineEdit>(window, "SearchField");
    auto *results = Child<QListWidget>(window, "SearchResults");
    window.ShowFile(help.HelpPath(), -1);
    field->setText(QStringLiteral("nudge"));
    ASSERT_GT(results->count(), 0);
    EXPECT_EQ(results->item(0)->text(), QStringLiteral("Fine-Tuning the Printer"));
    window.ShowFile(help.HelpPath(), -1);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(results->count(), 0);
    EXPECT_EQ(Child<QTabWidget>(window, "HelpTabs")->currentIndex(), 1);

    window.ShowFile(help.HelpPath(), -2);
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("helponhelp"));
    EXPECT_TRUE(window.ShownText().contains(QStringLiteral("Search")));
}

TEST(HelpWindow, LinksAndBackMoveBetweenTopics)
{
    HelpFolder help;
    HelpWindow window;
    window.ShowFile(help.HelpPath(), 0);
    auto *view = Child<QTextBrowser>(window, "TopicView");
    Q_EMIT view->anchorClicked(QUrl(QStringLiteral("topic:faq")));
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("faq"));
    Child<QAbstractButton>(window, "BackButton")->click();
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("contents"));
}

TEST(HelpWindow, ReportsMissingFileAndMissingTopicItself)
{
    ScriptedPrompts::Instance().Reset();
    HelpFolder help;
    HelpWindow window;
    window.ShowFile(help.folder.File(QStringLiteral("nothere.HLP")), 1001);
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("error"));
    EXPECT_TRUE(window.ShownText().contains(QStringLiteral("nothere.HLP")));
    EXPECT_EQ(ScriptedPrompts::Instance().log.size(), 0);

    window.ShowFile(help.HelpPath(), 4242);
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("error"));
    EXPECT_TRUE(window.ShownText().contains(QStringLiteral("4242")));

    // A damaged file is reported the same way and never trusted.
    QFile file(help.HelpPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("<help><topic id=");
    file.close();
    window.ShowFile(help.HelpPath(), 1001);
    EXPECT_EQ(window.CurrentPage(), QStringLiteral("error"));
    EXPECT_TRUE(window.ShownText().contains(QStringLiteral("damaged")));
}

TEST(ProgramHelpViewer, DialogHelpButtonOpensTopicWhileTheDialogStaysOpen)
{
    HelpFolder help;
    ScriptedPrompts::Instance().Reset();
    ProgramHelpViewer viewer;
    ShowHelpContext(1002);
    ASSERT_NE(viewer.Window(), nullptr);
    EXPECT_EQ(viewer.Window()->CurrentPage(), QStringLiteral("printing"));
    EXPECT_TRUE(viewer.Window()->isVisible());

    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        ShowHelpContext(1001);
        // Belonging to the modal dialog keeps the help window usable beside it.
        EXPECT_EQ(viewer.Window()->parentWidget(), &dialog);
        EXPECT_EQ(viewer.Window()->CurrentPage(), QStringLiteral("layouts"));
        EXPECT_TRUE(dialog.isVisible());
        dialog.hide();
        // The dialog closes; the help stays open on its own.
        ASSERT_NE(viewer.Window(), nullptr);
        EXPECT_EQ(viewer.Window()->parentWidget(), nullptr);
        EXPECT_TRUE(viewer.Window()->isVisible());
    }
    ASSERT_NE(viewer.Window(), nullptr);
    ShowHelpContents();
    EXPECT_EQ(viewer.Window()->CurrentPage(), QStringLiteral("contents"));
    EXPECT_TRUE(ScriptedPrompts::Instance().log.isEmpty());
}
