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

#include "MainWindowTestFixture.h"
#include "accessories/SymbolPicker.h"
#include "layoutdialogs/LayoutChooser.h"
#include "filldialog/FillFromListDialog.h"
#include "widgetbase/Help.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "layoutdialogs/LayoutChooser.h"
#include "common/RecordingHelp.h"
#include "filldialog/FillFromListDialog.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printing/CalibrationSheet.h"
#include "printdialogs/FineTuningDialog.h"
#include "richtexteditor/BarcodeDialog.h"
#include "printdialogs/PrintPreviewDialog.h"
#include "richtext/CharAttributes.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// The main window with a new page and the caret in label 1, as the user types.
class Keys : public MainWindowWithPageTest
{
protected:
    void SetUp() override
    {
        MainWindowWithPageTest::SetUp();
        QApplication::setActiveWindow(m_window.get());
        m_window->editor()->setFocus();
    }
    // A key pressed while the caret is in the label being edited.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(m_window->editor(), key, modifiers);
    }
    RichTextEditor &editor() { return *m_window->editor(); }
    QString plainTextOf(int k) { return m_window->page().cellText(k)->plainText(); }
};

// Every action reachable from the menu bar, submenus included.
QList<QAction *> menuActions(QMenuBar *bar)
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
    setPrinterPresent(true); // the print dialog is answered, nothing reaches a printer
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
        m_prompts.reset();
        press(c.key, c.modifiers);
        EXPECT_EQ(m_prompts.log, c.asked) << c.what;
        EXPECT_TRUE(m_window->isVisible()) << c.what;
        // Every command was cancelled: the label is edited again.
        m_window->pagePanel()->activateCell(1);
        QApplication::setActiveWindow(m_window.get());
    }

    // On a titled page Ctrl+S saves without asking.
    m_prompts.saveAnswers = {m_folder->file(QStringLiteral("KEYS.QLN"))};
    m_window->savePageAs();
    QTest::keyClicks(m_window->editor(), QStringLiteral("Ann"));
    ASSERT_TRUE(m_window->isModified());
    m_prompts.reset();
    press(Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(m_window->isModified());
    EXPECT_TRUE(m_prompts.log.isEmpty());
    EXPECT_TRUE(readFileBytes(m_folder->file(QStringLiteral("KEYS.QLN"))).contains("Ann"));

    // Ctrl+Q closes the window.
    press(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(m_window->isVisible());
}

TEST_F(Keys, F1ShowsTheHelpContentsFromTheMainWindow)
{
    RecordingHelp help;
    press(Qt::Key_F1);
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
        {"layout selection", [&] { return std::make_unique<LayoutChooser>(m_window->sheetCatalog()); }, 1001},
        {"label selection", [&] { return std::make_unique<LabelSelectionDialog>(printer); }, 1002},
        {"printer fine tuning", [] { return std::make_unique<FineTuningDialog>(PrinterNudges{}); }, 1003},
        {"symbol selector", [] { return std::make_unique<SymbolPicker>(); }, 1004},
        {"fill from an address list", [] { return std::make_unique<FillFromListDialog>(30, true, QString()); },
         FillFromListDialog::FillHelpContext},
        {"barcode", [] { return std::make_unique<BarcodeDialog>(nullptr, Barcode{}, false); },
         BarcodeDialog::HelpContext},
        {"print preview",
         [&] {
             return std::make_unique<PrintPreviewDialog>(
                 SheetPreview(CalibrationSheet::document(m_window->page().layout(), {}), PrinterMetrics{}));
         },
         PrintPreviewDialog::PreviewHelpContext},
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
        return [flag](RichTextEditor &editor) { return (editor.insertionAttributes().styles & flag) != 0; };
    };
    const auto aligned = [](Qt::Alignment alignment) {
        return [alignment](RichTextEditor &editor) { return editor.currentAlignment() == alignment; };
    };
    const Case cases[] = {
        {"Ctrl+B bold", Qt::Key_B, styled(CharAttributes::Bold)},
        {"Ctrl+I italic", Qt::Key_I, styled(CharAttributes::Italic)},
        {"Ctrl+U underline", Qt::Key_U, styled(CharAttributes::Underline)},
        {"Ctrl+E centre", Qt::Key_E, aligned(Qt::AlignHCenter)},
        {"Ctrl+R right", Qt::Key_R, aligned(Qt::AlignRight)},
        {"Ctrl+L left", Qt::Key_L, aligned(Qt::AlignLeft)},
    };
    QTest::keyClicks(m_window->editor(), QStringLiteral("Jane"));
    for (const Case &c : cases) {
        editor().selectAll();
        press(c.key, Qt::ControlModifier);
        EXPECT_TRUE(c.holds(editor())) << c.what;
    }
    // What the keys did is in the label itself, not only in the editor.
    const RichText &label = *m_window->page().cellText(1);
    QTextCursor cursor(const_cast<QTextDocument *>(&label.document()));
    cursor.setPosition(2);
    const CharAttributes kept = label.attributes(cursor.charFormat());
    EXPECT_EQ(kept.styles, CharAttributes::Bold | CharAttributes::Italic | CharAttributes::Underline);
    EXPECT_EQ(cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(plainTextOf(1), QStringLiteral("Jane"));
    EXPECT_TRUE(m_window->isModified());
}

// Inside the label being edited the undo and redo keys take the editor's own steps; once
// those are used up, they go on with the page's steps, each in the label it was made in.
TEST_F(Keys, UndoAndRedoGoThroughTheLabelThenThePage)
{
    QTest::keyClicks(m_window->editor(), QStringLiteral("Jane"));
    press(Qt::Key_Return);
    QTest::keyClicks(m_window->editor(), QStringLiteral("Elm"));
    ASSERT_EQ(plainTextOf(1), QStringLiteral("Jane\nElm"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor().text().plainText(), QStringLiteral("Jane\n"));
    EXPECT_EQ(plainTextOf(1), QStringLiteral("Jane\n")) << "the undone text is the label's";
    press(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(plainTextOf(1), QStringLiteral("Jane\nElm"));

    // Back in a label after typing in another: Undo takes the other label's step.
    press(Qt::Key_Tab);
    QTest::keyClicks(m_window->editor(), QStringLiteral("two"));
    press(Qt::Key_Tab, Qt::ShiftModifier);
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(plainTextOf(1), QStringLiteral("Jane\nElm"));
    EXPECT_TRUE(m_window->page().cellText(2)->isEmpty());
    EXPECT_EQ(m_window->currentCell(), 2);
    press(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(plainTextOf(2), QStringLiteral("two"));

    // Undoing everything typed into an empty label leaves it in the default editor font.
    DefaultFont font = m_window->defaultFont();
    font.bold = true;
    m_window->setDefaultFont(font);
    m_window->pagePanel()->activateCell(3);
    QTest::keyClicks(m_window->editor(), QStringLiteral("x"));
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(m_window->page().cellText(3)->isEmpty());
    EXPECT_EQ(plainTextOf(2), QStringLiteral("two"));
    QTest::keyClicks(m_window->editor(), QStringLiteral("y"));
    EXPECT_TRUE(editor().insertionAttributes().styles & CharAttributes::Bold);
    EXPECT_EQ(m_window->currentCell(), 3);
}

// The menus show each key beside its command.
TEST_F(Keys, MenusShowTheKeys)
{
    const QList<QAction *> inMenus = menuActions(m_window->menuBar());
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
        {"Un&derline", QKeySequence(Qt::CTRL | Qt::Key_U)},
        {"Align &Left", QKeySequence(Qt::CTRL | Qt::Key_L)},
        {"C&enter", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {"Align Ri&ght", QKeySequence(Qt::CTRL | Qt::Key_R)},
    };
    for (const Case &c : cases) {
        const auto shown = std::find_if(inMenus.cbegin(), inMenus.cend(), [&](QAction *action) {
            return action->text() == QString::fromUtf8(c.what) && action->shortcut() == c.key;
        });
        EXPECT_NE(shown, inMenus.cend()) << c.what << " with " << c.key.toString().toStdString();
    }
    // Without a label being edited the label's commands are off, keys included.
    m_window->closeEditor();
    for (QAction *action : inMenus) {
        const QKeySequence key = action->shortcut();
        if (key == QKeySequence(Qt::CTRL | Qt::Key_B) || key == QKeySequence(Qt::CTRL | Qt::Key_Z)) {
            EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
        }
    }
}

} // namespace

namespace {

// The letter underlined in a menu item's text ("Save &As..." -> 'A'); none for "&&".
QChar accessKey(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) != QLatin1Char('&'))
            return text.at(i + 1).toUpper();
        ++i;
    }
    return {};
}

// A keyboard user reaches every item of a menu by its own letter: no two items of one
// menu (the menu bar, each of its menus, the label's own menu) share one, whatever the
// Undo and Redo items say at the moment.
TEST_F(Keys, EveryItemOfAMenuHasALetterOfItsOwn)
{
    m_window->pagePanel()->activateCell(1);
    QTest::keyClicks(m_window->editor(), QStringLiteral("x"));
    QList<QWidget *> menus{m_window->menuBar()};
    for (QMenu *menu : m_window->findChildren<QMenu *>())
        menus.append(menu);
    for (QWidget *menu : menus) {
        QHash<QChar, QString> taken;
        for (QAction *item : menu->actions()) {
            const QChar key = accessKey(item->text());
            if (item->isSeparator() || key.isNull())
                continue;
            EXPECT_FALSE(taken.contains(key)) << menu->objectName().toStdString() << ": "
                                              << item->text().toStdString() << " and "
                                              << taken.value(key).toStdString() << " share " << QString(key).toStdString();
            taken.insert(key, item->text());
        }
    }
}

} // namespace
