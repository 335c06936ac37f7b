#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <functional>
#include <memory>

#include "MainFormTestFixture.h"
#include "accessories/TGetSymbol.h"
#include "fill/TFillFromList.h"
#include "platform/Help.h"
#include "printing/TLabelPrintPrep.h"
#include "printing/TPrintFineTune.h"
#include "richtext/CharAttributes.h"
#include "richtext/RichText.h"
#include "richtext/RichTextEditor.h"
#include "sheet/TQLNPagePanel.h"
#include "sheet/TSelectLayout.h"

namespace {

class RecordingHelp final : public HelpViewer
{
public:
    RecordingHelp() { Install(this); }
    ~RecordingHelp() override { Install(nullptr); }
    void Show(const QString &, int context) override { contexts.append(context); }
    QList<int> contexts;
};

// The main window with a new page and the caret in label 1, as the user types.
class Keys : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        Start();
        NewPage();
        QApplication::setActiveWindow(m_form.get());
        m_form->WPRichText1->setFocus();
        m_prompts.Reset();
    }
    // A key pressed while the caret is in the label being edited.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_form->WPRichText1, key, modifiers);
    }
    RichTextEditor &Editor() { return *m_form->WPRichText1; }
    QString Cell(int k) { return m_form->QuillanePanel->CellText(k)->PlainText(); }
};

// Every action reachable from the menu bar, submenus included.
QList<QAction *> MenuActions(QMenuBar *bar)
{
    QList<QAction *> found;
    std::function<void(QMenu *)> walk = [&](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (action->menu())
                walk(action->menu());
            else if (!action->isSeparator())
                found.append(action);
        }
    };
    for (QAction *top : bar->actions()) {
        if (top->menu())
            walk(top->menu());
    }
    return found;
}

TEST_F(Keys, DocumentKeysRunTheirCommands)
{
    m_form->PrinterOK = true; // the print dialog is answered, nothing reaches a printer
    m_form->UpdateControls();
    struct Case
    {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QStringList asked;
    };
    const Case cases[] = {
        {"Ctrl+N New", Qt::Key_N, Qt::ControlModifier, {QStringLiteral("Dialog: Select Layout")}},
        {"Ctrl+O Open", Qt::Key_O, Qt::ControlModifier, {QStringLiteral("Open: Open Label Page File")}},
        {"Ctrl+S on an untitled page: Save As", Qt::Key_S, Qt::ControlModifier,
         {QStringLiteral("Save: Save Label Page File")}},
        {"Ctrl+Shift+S Save As", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier,
         {QStringLiteral("Save: Save Label Page File")}},
        {"Ctrl+P Print Page", Qt::Key_P, Qt::ControlModifier, {QStringLiteral("Dialog: Labels Print")}},
    };
    for (const Case &c : cases) {
        m_prompts.Reset();
        Press(c.key, c.modifiers);
        EXPECT_EQ(m_prompts.log, c.asked) << c.what;
        EXPECT_TRUE(m_form->isVisible()) << c.what;
        // Every command was cancelled: the label is edited again.
        m_form->QuillanePanel->FireCellEvent(1);
        QApplication::setActiveWindow(m_form.get());
    }

    // On a titled page Ctrl+S saves without asking.
    m_prompts.saveAnswers = {m_folder->File(QStringLiteral("KEYS.QLN"))};
    m_form->mnuSaveAsClick();
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Ann"));
    ASSERT_TRUE(m_form->Modified);
    m_prompts.Reset();
    Press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(m_form->Modified);
    EXPECT_TRUE(m_prompts.log.isEmpty());
    EXPECT_TRUE(ReadFileBytes(m_folder->File(QStringLiteral("KEYS.QLN"))).contains("Ann"));

    // Ctrl+Q closes the window.
    Press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_form->isVisible());
}

TEST_F(Keys, F1ShowsTheHelpContentsFromTheMainWindow)
{
    RecordingHelp help;
    Press(Qt::Key_F1);
    EXPECT_EQ(help.contexts, QList<int>{0});
}

// In a dialog with a Help button F1 shows that dialog's topic.
TEST_F(Keys, F1InADialogShowsItsTopic)
{
    QPrinter printer;
    struct Case
    {
        const char *what;
        std::function<std::unique_ptr<QDialog>()> make;
        int context;
    };
    const Case cases[] = {
        {"layout selection", [&] { return std::make_unique<TSelectLayout>(m_form->QuillanePanel->LayoutTable()); }, 1001},
        {"label selection", [&] { return std::make_unique<TLabelPrintPrep>(printer); }, 1002},
        {"printer fine tuning", [] { return std::make_unique<TPrintFineTune>(); }, 1003},
        {"symbol selector", [] { return std::make_unique<TGetSymbol>(); }, 1004},
        {"fill from an address list", [] { return std::make_unique<TFillFromList>(30, true, QString()); },
         TFillFromList::FillHelpContext},
    };
    for (const Case &c : cases) {
        RecordingHelp help;
        const std::unique_ptr<QDialog> dialog = c.make();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        QTest::keyClick(dialog.get(), Qt::Key_F1);
        EXPECT_EQ(help.contexts, QList<int>{c.context}) << c.what;
        EXPECT_TRUE(dialog->isVisible()) << c.what;
    }
}

TEST_F(Keys, FormattingKeysActOnTheLabel)
{
    struct Case
    {
        const char *what;
        Qt::Key key;
        std::function<bool(RichTextEditor &)> holds;
    };
    const auto styled = [](int flag) {
        return [flag](RichTextEditor &editor) { return (editor.InsertionAttributes().styles & flag) != 0; };
    };
    const auto aligned = [](Qt::Alignment alignment) {
        return [alignment](RichTextEditor &editor) { return editor.CurrentAlignment() == alignment; };
    };
    const Case cases[] = {
        {"Ctrl+B bold", Qt::Key_B, styled(CharAttributes::Bold)},
        {"Ctrl+I italic", Qt::Key_I, styled(CharAttributes::Italic)},
        {"Ctrl+U underline", Qt::Key_U, styled(CharAttributes::Underline)},
        {"Ctrl+E centre", Qt::Key_E, aligned(Qt::AlignHCenter)},
        {"Ctrl+R right", Qt::Key_R, aligned(Qt::AlignRight)},
        {"Ctrl+L left", Qt::Key_L, aligned(Qt::AlignLeft)},
    };
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Jane"));
    for (const Case &c : cases) {
        Editor().SelectAll();
        Press(c.key, Qt::ControlModifier);
        EXPECT_TRUE(c.holds(Editor())) << c.what;
    }
    // What the keys did is in the label itself, not only in the editor.
    const RichText &label = *m_form->QuillanePanel->CellText(1);
    QTextCursor cursor(const_cast<QTextDocument *>(&label.Document()));
    cursor.setPosition(2);
    const CharAttributes kept = label.Attributes(cursor.charFormat());
    EXPECT_EQ(kept.styles, CharAttributes::Bold | CharAttributes::Italic | CharAttributes::Underline);
    EXPECT_EQ(cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(Cell(1), QStringLiteral("Jane"));
    EXPECT_TRUE(m_form->Modified);
}

TEST_F(Keys, UndoAndRedoStayInsideTheLabel)
{
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Jane"));
    Press(Qt::Key_Return);
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Elm"));
    ASSERT_EQ(Cell(1), QStringLiteral("Jane\nElm"));
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Editor().Text().PlainText(), QStringLiteral("Jane\n"));
    EXPECT_EQ(Cell(1), QStringLiteral("Jane\n")) << "the undone text is the label's";
    Press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(Cell(1), QStringLiteral("Jane\nElm"));

    // A label opened again starts with nothing to undo.
    Press(Qt::Key_Tab);
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("two"));
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Cell(1), QStringLiteral("Jane\nElm"));
    EXPECT_EQ(Cell(2), QStringLiteral("two"));

    // Undoing everything typed into an empty label leaves it in the default editor font.
    m_form->DefaultFontBold = true;
    m_form->QuillanePanel->FireCellEvent(3);
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("x"));
    for (int i = 0; i < 5; ++i)
        Press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(m_form->QuillanePanel->CellText(3)->IsEmpty());
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("y"));
    EXPECT_TRUE(Editor().InsertionAttributes().styles & CharAttributes::Bold);
    EXPECT_EQ(m_form->CurrentCell, 3);
}

// The menus show each key beside its command.
TEST_F(Keys, MenusShowTheKeys)
{
    const QList<QAction *> inMenus = MenuActions(m_form->menuBar());
    struct Case
    {
        const char *what;
        QKeySequence key;
    };
    const Case cases[] = {
        {"&New ", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"&Open", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"&Save ", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"Save &As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {"P&rint Page", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"E&xit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {"&Contents", QKeySequence(Qt::Key_F1)},
        {"&Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {"&Redo", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)},
        {"&Bold", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"&Italic", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {"&Underline", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"Align &Left", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"&Center", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"Align &Right", QKeySequence(Qt::CTRL | Qt::Key_R)},
    };
    for (const Case &c : cases) {
        const auto shown = std::find_if(inMenus.cbegin(), inMenus.cend(), [&](QAction *action) {
            return action->text() == QString::fromUtf8(c.what) && action->shortcut() == c.key;
        });
        EXPECT_NE(shown, inMenus.cend()) << c.what << " with " << c.key.toString().toStdString();
    }
    // Without a label being edited the label's commands are off, keys included.
    m_form->CloseEditor();
    for (QAction *action : inMenus) {
        const QKeySequence key = action->shortcut();
        if (key == QKeySequence(Qt::CTRL | Qt::Key_B) || key == QKeySequence(Qt::CTRL | Qt::Key_Z)) {
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }
    }
}

} // namespace
