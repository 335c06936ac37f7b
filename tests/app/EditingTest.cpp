#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTest>

#include "MainFormTestFixture.h"
#include "accessories/TGetSymbol.h"
#include "richtext/CharAttributes.h"
#include "richtext/RichText.h"
#include "richtext/RichTextEditor.h"
#include "sheet/TQLNPagePanel.h"

namespace {

class Editing : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        Start();
        NewPage();
        m_prompts.Reset();
    }
    TQLNPagePanel &Panel() { return *m_form->QuillanePanel; }
    QString Cell(int k) { return Panel().CellText(k)->PlainText(); }
};

TEST_F(Editing, EveryAcceptedChangeIsKeptInTheCellAtOnce)
{
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Jane Doe"));
    EXPECT_EQ(Cell(1), QStringLiteral("Jane Doe"));
    EXPECT_TRUE(m_form->Modified);
    EXPECT_EQ(m_form->SavedCaretPosition, 8);
}

TEST_F(Editing, TextTallerThanTheLabelIsRefused)
{
    for (int line = 0; line < 40; ++line) {
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Line %1").arg(line));
        QTest::keyClick(m_form->WPRichText1, Qt::Key_Return);
    }
    const QString kept = Cell(1);
    EXPECT_LT(kept.count(QLatin1Char('\n')), 39);
    EXPECT_LE(m_form->WPRichText1->FormattedTextHeight(), m_form->WPRichText1->height());
    EXPECT_EQ(m_form->WPRichText1->Text().PlainText(), kept);
}

TEST_F(Editing, TabAndShiftTabMoveBetweenLabels)
{
    QTest::keyClick(m_form->WPRichText1, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(m_form->CurrentCell, 1);
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("one"));
    QTest::keyClick(m_form->WPRichText1, Qt::Key_Tab);
    EXPECT_EQ(m_form->CurrentCell, 2);
    EXPECT_EQ(Panel().SelectedCell(), 2);
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("two"));
    EXPECT_EQ(Cell(1), QStringLiteral("one"));
    EXPECT_EQ(Cell(2), QStringLiteral("two"));
    QTest::keyClick(m_form->WPRichText1, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(m_form->CurrentCell, 1);
}

TEST_F(Editing, CopyToNextAndToAllLabels)
{
    QTest::keyClick(m_form->WPRichText1, Qt::Key_Tab);
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("two"));
    m_form->ReplicateOnebuttonClick();
    EXPECT_EQ(Cell(3), QStringLiteral("two"));
    EXPECT_EQ(m_form->CurrentCell, 2);
    m_form->ReplicateAllbuttonClick();
    for (int k = 1; k <= Panel().LabelsPerPage(); ++k)
        EXPECT_EQ(Cell(k), QStringLiteral("two")) << k;

    Panel().FireCellEvent(Panel().LabelsPerPage());
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("!"));
    m_form->ReplicateOnebuttonClick(); // the last label has no next one
    EXPECT_EQ(Cell(Panel().LabelsPerPage()), QStringLiteral("!two")); // the caret starts at the beginning
    EXPECT_EQ(Cell(1), QStringLiteral("two"));
}

TEST_F(Editing, ClearOneAndClearAll)
{
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("abc"));
    m_form->ReplicateAllbuttonClick();
    m_form->Clear1Click();
    EXPECT_TRUE(Panel().CellText(1)->IsEmpty());
    EXPECT_EQ(Cell(2), QStringLiteral("abc"));

    m_form->mnuClearAllCellContentsClick(); // answered No
    EXPECT_EQ(Cell(2), QStringLiteral("abc"));
    m_prompts.confirmAnswers = {true};
    m_form->mnuClearAllCellContentsClick();
    EXPECT_EQ(m_prompts.log.constLast(), QStringLiteral("Confirm: CANCEL: Clear all contents?"));
    for (int k = 1; k <= Panel().LabelsPerPage(); ++k)
        EXPECT_TRUE(Panel().CellText(k)->IsEmpty()) << k;
    EXPECT_FALSE(m_form->EditorShown());
    EXPECT_EQ(m_form->CurrentCell, 1);
}

TEST_F(Editing, EmptyLabelsStartInTheDefaultEditorFont)
{
    m_form->DefaultFontName = QStringLiteral("Courier New");
    m_form->DefaultFontSize = 14;
    m_form->DefaultFontBold = true;
    m_form->DefaultFontColor = QColor(255, 0, 0);
    QTest::keyClick(m_form->WPRichText1, Qt::Key_Tab);
    const CharAttributes attributes = m_form->WPRichText1->InsertionAttributes();
    EXPECT_EQ(m_form->WPRichText1->CurrentText().FontName(attributes.fontNumber), QStringLiteral("Courier New"));
    EXPECT_EQ(attributes.pointSize, 14);
    EXPECT_TRUE(attributes.styles & CharAttributes::Bold);
    EXPECT_EQ(m_form->WPRichText1->PaletteColour(attributes.textColor), QColor(255, 0, 0));
}

TEST_F(Editing, EditorLiesExactlyOverTheTextRectangle)
{
    const CellRect free = Panel().FreeRect(1);
    const QRect editor = m_form->WPRichText1->geometry();
    EXPECT_EQ(editor.left(), free.Left + Panel().x() + 1);
    EXPECT_EQ(editor.top(), free.Top + Panel().y() + 1);
    EXPECT_EQ(editor.width(), free.Right - free.Left + 1);
    EXPECT_EQ(editor.height(), free.Bottom - free.Top + 1);
}

// The cell picture of an edited label is the picture of the same page read back from its
// file: editing leaves nothing behind in the label's text that changes how it is drawn.
TEST_F(Editing, EditedLabelsAreDrawnAsTheyWillBeReadBack)
{
    for (int zoom : {100, 60}) {
        while (Panel().Magnification() > zoom)
            m_form->ZoomMinusButtonClick();
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Jane Doe"));
        QTest::keyClick(m_form->WPRichText1, Qt::Key_Return);
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("12 Elm Street"));
        QTest::keyClick(m_form->WPRichText1, Qt::Key_Tab); // leaves label 1
        ASSERT_EQ(m_form->CurrentCell, 2);
        m_form->WPRichText1->hide();

        TQLNPagePanel fresh;
        fresh.SetScreenPixelsPerInch(Panel().ScreenPixelsPerInch());
        fresh.SetLayoutTable(Panel().LayoutTable());
        fresh.ReadLabelPage(Panel().WriteLabelPage());
        fresh.SetMagnification(Panel().Magnification());
        fresh.SetSelectedCell(Panel().SelectedCell());
        fresh.resize(Panel().size());
        const QImage edited = Panel().grab().toImage();
        const QImage readBack = fresh.grab().toImage();
        EXPECT_EQ(edited.size(), readBack.size()) << zoom;
        EXPECT_TRUE(edited == readBack) << "zoom " << zoom;
        m_prompts.confirmAnswers = {false}; // a new page, dropping this one
        NewPage();
    }
}

// The symbol button pastes the chosen symbol at the caret through the change handler: a
// label with room takes it and the page is modified; a full label refuses it.
TEST_F(Editing, SymbolButtonPastesAtTheCaretOrIsRefusedWhenTheLabelIsFull)
{
    const auto chooseWingdingsJ = [](QDialog &dialog) {
        auto *sets = dialog.findChild<QComboBox *>(QStringLiteral("SymbolSets"));
        sets->setCurrentIndex(sets->findText(QStringLiteral("Wingdings")));
        static_cast<TGetSymbol &>(dialog).SymbolSetsClick();
        dialog.findChild<QListWidget *>(QStringLiteral("SymbolList"))->setCurrentRow('J' - 32);
        dialog.findChild<QToolButton *>(QStringLiteral("PSpeedButton1"))->click(); // 20 points
        dialog.findChild<QToolButton *>(QStringLiteral("CopyCharButton"))->click();
        return dialog.result();
    };
    QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Call "));
    m_prompts.Reset();
    m_prompts.dialogAnswers.push_back(chooseWingdingsJ);
    m_form->GetSymbolbuttonClick();
    ASSERT_EQ(m_prompts.log, QStringList(QStringLiteral("Dialog: Symbol Selector")));
    EXPECT_EQ(Cell(1), QStringLiteral("Call J"));
    EXPECT_TRUE(m_form->Modified);
    QTextCursor cursor(const_cast<QTextDocument *>(&Panel().CellText(1)->Document()));
    cursor.setPosition(6);
    const CharAttributes symbol = Panel().CellText(1)->Attributes(cursor.charFormat());
    EXPECT_EQ(Panel().CellText(1)->FontName(symbol.fontNumber), QStringLiteral("Wingdings"));
    EXPECT_EQ(symbol.pointSize, 20);

    // Fill label 2 to its last line, then ask for a 20-point symbol on a new line.
    QTest::keyClick(m_form->WPRichText1, Qt::Key_Tab);
    for (int line = 0; line < 40; ++line) {
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("x"));
        QTest::keyClick(m_form->WPRichText1, Qt::Key_Return);
    }
    const QString full = Cell(2);
    m_prompts.dialogAnswers.push_back(chooseWingdingsJ);
    m_form->GetSymbolbuttonClick();
    EXPECT_EQ(Cell(2), full);
    EXPECT_EQ(m_form->WPRichText1->Text().PlainText(), full);
}

} // namespace
