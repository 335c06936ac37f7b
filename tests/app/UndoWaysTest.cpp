#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QStringList>
#include <QTest>
#include <QToolButton>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "MainWindowTestFixture.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// How the user undoes and redoes.
enum class Way { Keys, KeysAfterAMenu, EditMenu, Buttons };

std::string wayName(Way way)
{
    switch (way) {
    case Way::Keys:
        return "keys";
    case Way::KeysAfterAMenu:
        return "keys after opening and closing the Edit menu";
    case Way::EditMenu:
        return "Edit menu";
    case Way::Buttons:
        return "button bar";
    }
    return {};
}

// One step of a scenario: click a label, type, undo, redo, a label command, or keep the
// page's bytes under a name to compare with later.
struct Step
{
    enum Kind { Click, Type, Undo, Redo, CopyToNext, Mark, Expect } kind;
    int cell = 0;
    const char *text = "";
};

Step click(int cell) { return {Step::Click, cell}; }
Step type(const char *text) { return {Step::Type, 0, text}; }
Step undo() { return {Step::Undo}; }
Step redo() { return {Step::Redo}; }
Step copyToNext() { return {Step::CopyToNext}; }
// The page as it is now, saved directly, kept under that name.
Step mark(const char *name) { return {Step::Mark, 0, name}; }
// The page now is the one kept under that name.
Step expect(const char *name) { return {Step::Expect, 0, name}; }

struct Scenario
{
    const char *what;
    std::vector<Step> steps;
};

// A saved page with empty labels, open in the window, which is the active window.
class UndoWays : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        newPage();
        m_path = m_folder->file(QStringLiteral("labels.QLN"));
        m_window->savePageFile(m_path);
        m_marks["saved"] = readFileBytes(m_path);
    }

    void run(const Scenario &scenario, Way way)
    {
        ASSERT_TRUE(m_window->openPageFile(m_path));
        QApplication::setActiveWindow(m_window.get());
        m_prompts.reset();
        const char *last = "saved";
        for (const Step &step : scenario.steps) {
            switch (step.kind) {
            case Step::Click:
                m_window->pagePanel()->activateCell(step.cell);
                break;
            case Step::Type:
                QTest::keyClicks(m_window->editor(), QString::fromLatin1(step.text));
                break;
            case Step::Undo:
            case Step::Redo:
                stepHistory(step.kind == Step::Undo, way);
                break;
            case Step::CopyToNext:
                control<QAction>(*m_window, "copyToNextLabelAction")->trigger();
                break;
            case Step::Mark:
                m_marks[step.text] = savedDirectly();
                break;
            case Step::Expect:
                // Written directly, so that the window goes on as the user left it.
                EXPECT_TRUE(savedDirectly() == m_marks.at(step.text))
                    << "the page is not as it was at " << step.text << ": " << labels();
                last = step.text;
                break;
            }
        }
        // Saved as the user saves it, the page is the one the scenario ended at.
        EXPECT_TRUE(savedByTheWindow() == m_marks.at(last)) << "saved: " << labels();
    }

    // The labels' texts, for a message.
    std::string labels() const
    {
        QStringList texts;
        for (int k = 1; k <= m_window->page().labelsPerPage(); ++k) {
            if (!m_window->page().cellText(k)->isEmpty())
                texts.append(QStringLiteral("%1: %2").arg(k).arg(m_window->page().cellText(k)->plainText()));
        }
        return texts.join(QStringLiteral(", ")).toStdString();
    }

    // Undo or Redo the way a user does it.
    void stepHistory(bool back, Way way)
    {
        QAction *action = control<QAction>(*m_window, back ? "undoAction" : "redoAction");
        switch (way) {
        case Way::KeysAfterAMenu:
            openAndCloseEditMenu();
            [[fallthrough]];
        case Way::Keys: {
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.get();
            QTest::keyClick(target, Qt::Key_Z, back ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
            break;
        }
        case Way::EditMenu: {
            // The menu takes the keyboard while it is open; choosing an item closes it and
            // then runs the item's action.
            QMenu *menu = editMenu();
            menu->popup(m_window->mapToGlobal(QPoint(40, 20)));
            QApplication::processEvents();
            ASSERT_TRUE(menu->actions().contains(action));
            menu->hide();
            QApplication::processEvents();
            action->trigger();
            break;
        }
        case Way::Buttons:
            QTest::mouseClick(control<QToolButton>(*m_window, back ? "undoButton" : "redoButton"), Qt::LeftButton);
            break;
        }
        QApplication::processEvents();
    }

    QMenu *editMenu() { return control<QMenu>(*m_window, "editMenu"); }

    void openAndCloseEditMenu()
    {
        QMenu *menu = editMenu();
        menu->popup(m_window->mapToGlobal(QPoint(40, 20)));
        QApplication::processEvents();
        QTest::keyClick(menu, Qt::Key_Escape);
        QApplication::processEvents();
    }

    QByteArray savedDirectly()
    {
        const QString path = m_folder->file(QStringLiteral("direct.QLN"));
        m_window->page().writeFile(path);
        return readFileBytes(path);
    }

    // Save As to a scratch file, as the user would save the page now.
    QByteArray savedByTheWindow()
    {
        const QString path = m_folder->file(QStringLiteral("saved-now.QLN"));
        m_window->savePageFile(path);
        return readFileBytes(path);
    }

    static QByteArray readFileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QString m_path;
    std::map<std::string, QByteArray> m_marks;
};

// Every scenario ends with the page saved; the bytes are those of the page at the step it
// names, saved directly. Each runs with each way of undoing and redoing.
TEST_F(UndoWays, TheSavedPageIsTheOneUndoAndRedoLeadTo)
{
    const Scenario scenarios[] = {
        {"redo brings typed text back",
         {click(6), type("jkl"), mark("typed"), undo(), expect("saved"), redo(), expect("typed")}},
        {"undo reaches a label left for another",
         {click(1), type("ghi"), click(2), undo(), expect("saved")}},
        {"undo and redo reach a label left for another",
         {click(1), type("ghi"), mark("ghi"), click(2), undo(), undo(), expect("saved"), redo(), expect("ghi")}},
        {"two labels undone and redone",
         {click(1), type("ab"), click(2), type("cd"), mark("both"), undo(), undo(), expect("saved"), redo(), redo(),
          expect("both")}},
        {"typing after undo in the label",
         {click(3), type("x"), undo(), type("y"), mark("y"), redo(), expect("y")}},
        {"a command after typing",
         {click(1), type("z"), copyToNext(), mark("copied"), undo(), undo(), expect("saved"), redo(), redo(),
          expect("copied")}},
    };
    for (const Way way : {Way::Keys, Way::KeysAfterAMenu, Way::EditMenu, Way::Buttons}) {
        for (const Scenario &scenario : scenarios) {
            SCOPED_TRACE(wayName(way) + ": " + scenario.what);
            run(scenario, way);
        }
    }
}

} // namespace
