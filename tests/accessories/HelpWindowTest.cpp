/*
 * Exercises HelpWindow and ProgramHelpViewer against a copy of the built help file. showFile picks
 * a page by context number, where 0, -1 and -2 mean the contents, an emptied search tab and the
 * help on help. Failures show an error page instead of a prompt. The last test checks that a help
 * window opened during a modal dialog becomes the dialog's child and is released when the dialog
 * hides.
 */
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
#include "widgetbase/Help.h"

namespace {

// A program folder holding the built help file.
struct HelpFolder
{
    HelpFolder()
    {
        // Copies the built help file into the scoped folder as QLN.HLP.
        QFile::copy(QStringLiteral(QUILLANE_HELP_FILE), folder.file(QStringLiteral("QLN.HLP")));
    }
    QString helpPath() const { return folder.file(QStringLiteral("QLN.HLP")); }
    ScopedProgramDirectory folder;
};

template <typename T>
T *helpChild(QWidget &window, const char *name)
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
    window.showFile(help.helpPath(), 1003);
    EXPECT_EQ(window.currentPage(), QStringLiteral("finetuning"));
    EXPECT_TRUE(window.shownText().contains(QStringLiteral("Worked example")));

    window.showFile(help.helpPath(), 0);
    EXPECT_EQ(window.currentPage(), QStringLiteral("contents"));
    EXPECT_EQ(helpChild<QListWidget>(window, "topicList")->count(), 17);

    // The search starts with an empty field, even after an earlier search.
    auto *field = helpChild<QLineEdit>(window, "searchField");
    auto *results = helpChild<QListWidget>(window, "searchResults");
    window.showFile(help.helpPath(), -1);
    field->setText(QStringLiteral("nudge"));
    ASSERT_GT(results->count(), 0);
    EXPECT_EQ(results->item(0)->text(), QStringLiteral("Fine-Tuning the Printer"));
    // Opening the search again after a search for "nudge" must clear both the field and its
    // results and leave the search tab, index 1, current.
    window.showFile(help.helpPath(), -1);
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(results->count(), 0);
    EXPECT_EQ(helpChild<QTabWidget>(window, "tabs")->currentIndex(), 1);

    window.showFile(help.helpPath(), -2);
    EXPECT_EQ(window.currentPage(), QStringLiteral("helponhelp"));
    EXPECT_TRUE(window.shownText().contains(QStringLiteral("Search")));
}

TEST(HelpWindow, LinksAndBackMoveBetweenTopics)
{
    HelpFolder help;
    HelpWindow window;
    window.showFile(help.helpPath(), 0);
    auto *view = helpChild<QTextBrowser>(window, "topicView");
    // Emitting anchorClicked stands for a click on a topic: link.
    Q_EMIT view->anchorClicked(QUrl(QStringLiteral("topic:faq")));
    EXPECT_EQ(window.currentPage(), QStringLiteral("faq"));
    // Back returns to the page shown before the link was followed.
    helpChild<QAbstractButton>(window, "backButton")->click();
    EXPECT_EQ(window.currentPage(), QStringLiteral("contents"));
}

TEST(HelpWindow, ReportsMissingFileAndMissingTopicItself)
{
    ScriptedPrompts::instance().reset();
    HelpFolder help;
    HelpWindow window;
    window.showFile(help.folder.file(QStringLiteral("nothere.HLP")), 1001);
    EXPECT_EQ(window.currentPage(), QStringLiteral("error"));
    EXPECT_TRUE(window.shownText().contains(QStringLiteral("nothere.HLP")));
    // Errors go to the window's own error page, not to prompts, so the script log stays empty.
    EXPECT_EQ(ScriptedPrompts::instance().log.size(), 0);

    // An unknown context number is named on the error page.
    window.showFile(help.helpPath(), 4242);
    EXPECT_EQ(window.currentPage(), QStringLiteral("error"));
    EXPECT_TRUE(window.shownText().contains(QStringLiteral("4242")));

    // A damaged file is reported the same way and never trusted.
    QFile file(help.helpPath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Overwrites the copy with markup that stops inside a start tag.
    file.write("<help><topic id=");
    file.close();
    window.showFile(help.helpPath(), 1001);
    EXPECT_EQ(window.currentPage(), QStringLiteral("error"));
    EXPECT_TRUE(window.shownText().contains(QStringLiteral("damaged")));
}

TEST(ProgramHelpViewer, DialogHelpButtonOpensTopicWhileTheDialogStaysOpen)
{
    HelpFolder help;
    ScriptedPrompts::instance().reset();
    // While viewer exists, showHelpContext and showHelpContents open its window.
    ProgramHelpViewer viewer;
    showHelpContext(1002);
    ASSERT_NE(viewer.window(), nullptr);
    EXPECT_EQ(viewer.window()->currentPage(), QStringLiteral("printing"));
    EXPECT_TRUE(viewer.window()->isVisible());

    {
        QDialog dialog;
        dialog.setModal(true);
        dialog.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
        // Context 1001, asked while the modal dialog is active, must lead to the layouts topic.
        showHelpContext(1001);
        // Belonging to the modal dialog keeps the help window usable beside it.
        EXPECT_EQ(viewer.window()->parentWidget(), &dialog);
        EXPECT_EQ(viewer.window()->currentPage(), QStringLiteral("layouts"));
        EXPECT_TRUE(dialog.isVisible());
        dialog.hide();
        // The dialog closes; the help stays open on its own.
        ASSERT_NE(viewer.window(), nullptr);
        EXPECT_EQ(viewer.window()->parentWidget(), nullptr);
        EXPECT_TRUE(viewer.window()->isVisible());
    }
    ASSERT_NE(viewer.window(), nullptr);
    showHelpContents();
    EXPECT_EQ(viewer.window()->currentPage(), QStringLiteral("contents"));
    // None of these calls may show a prompt.
    EXPECT_TRUE(ScriptedPrompts::instance().log.isEmpty());
}
