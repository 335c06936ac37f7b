#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <iterator>
#include <vector>

#include "MainWindowTestFixture.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "pageeditor/PagePanel.h"
#include "page/PageRecovery.h"

namespace {

// A saved page open in the active window, the editor over label 2, which is empty (an
// empty label is where the default font is put in place).
class NothingChanges : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        newPage();
        QTest::keyClicks(m_window->editor(), QStringLiteral("Acme Ltd"));
        m_path = m_folder->file(QStringLiteral("labels.QLN"));
        m_window->savePageFile(m_path);
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        m_saved = file.readAll();
        setPrinterPresent(true);
    }

    void reopen()
    {
        ASSERT_TRUE(m_window->openPageFile(m_path));
        QApplication::setActiveWindow(m_window.get());
        m_window->pagePanel()->activateCell(2);
        QApplication::processEvents();
        m_prompts.reset();
    }

    QAction *action(const char *name) { return control<QAction>(*m_window, name); }

    // A menu opened and closed with Escape, then Escape once more, as a user leaves it.
    void openAndLeave(QMenu *menu)
    {
        menu->popup(m_window->mapToGlobal(QPoint(30, 20)));
        QApplication::processEvents();
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
        QTest::keyClick(focus, Qt::Key_Escape);
        QApplication::processEvents();
    }

    // A command that shows a dialog: while it is open the window is not the active one,
    // and when it closes the window manager gives the activation back.
    void withDialog(QAction *command)
    {
        QApplication::setActiveWindow(nullptr);
        QApplication::processEvents();
        command->trigger();
        QApplication::processEvents();
        QApplication::setActiveWindow(m_window.get());
        QApplication::processEvents();
    }

    QString m_path;
    QByteArray m_saved;
};

// Menus opened and left, About, and every dialog cancelled: the page is not modified,
// has no step to undo and no recovery copy is due, and it is the saved page still.
TEST_F(NothingChanges, MenusAndCancelledDialogsLeaveThePageAsSaved)
{
    struct Case
    {
        const char *what;
        std::function<void()> run;
    };
    std::vector<Case> cases;
    for (QAction *item : m_window->menuBar()->actions()) {
        if (QMenu *menu = item->menu())
            cases.push_back({"", [this, menu] { openAndLeave(menu); }});
    }
    ASSERT_EQ(cases.size(), 3U);
    cases[0].what = "File menu";
    cases[1].what = "Edit menu";
    cases[2].what = "Help menu";
    const Case more[] = {
        {"the label's own menu", [&] { openAndLeave(control<QMenu>(*m_window, "editorMenu")); }},
        {"About", [&] { withDialog(action("aboutAction")); }},
        {"Configuration Information", [&] { withDialog(action("configurationAction")); }},
        {"Insert Picture cancelled", [&] { withDialog(m_window->findChild<QAction *>(QStringLiteral("insertPicture"))); }},
        {"Insert Barcode cancelled", [&] { withDialog(m_window->findChild<QAction *>(QStringLiteral("insertBarcode"))); }},
        {"Insert Symbol cancelled", [&] { withDialog(action("insertSymbolAction")); }},
        {"Default Editor Font cancelled", [&] { withDialog(action("defaultFontAction")); }},
        {"New cancelled", [&] { withDialog(action("newAction")); }},
        {"Open cancelled", [&] { withDialog(action("openAction")); }},
        {"Save As cancelled", [&] { withDialog(action("saveAsAction")); }},
        {"Change Layout cancelled", [&] { withDialog(action("changeLayoutAction")); }},
        {"Layout Info", [&] { withDialog(action("layoutInfoAction")); }},
        {"Cancel Changes answered No", [&] { withDialog(action("cancelChangesAction")); }},
        {"Clear All Cell Contents answered No", [&] { withDialog(action("clearAllAction")); }},
        {"Print Page cancelled", [&] { withDialog(action("printPageAction")); }},
        {"Print Preview cancelled", [&] { withDialog(action("printPreviewAction")); }},
        {"Export as PDF cancelled", [&] { withDialog(action("exportPdfAction")); }},
        {"Fill from Address List cancelled", [&] { withDialog(action("fillFromListAction")); }},
        {"Printer Fine Tuning cancelled", [&] { withDialog(action("fineTuningAction")); }},
    };
    cases.insert(cases.end(), std::begin(more), std::end(more));

    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        reopen();
        ASSERT_TRUE(m_window->isEditorShown());
        c.run();
        EXPECT_FALSE(m_window->isModified());
        EXPECT_FALSE(control<QPushButton>(*m_window, "saveButton")->isVisibleTo(m_window.get()));
        EXPECT_EQ(m_window->history().undoSteps(), 0);
        EXPECT_FALSE(action("undoAction")->isEnabled()) << action("undoAction")->text().toStdString();
        EXPECT_FALSE(m_window->recovery().isPending());
        EXPECT_TRUE(m_window->recovery().copyPath().isEmpty());
        EXPECT_EQ(m_window->page().writeBytes(), m_saved);
    }
}

} // namespace
