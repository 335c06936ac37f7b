#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFontDialog>
#include <QFontInfo>
#include <QListWidget>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTest>

#include <functional>

#include "MainFormTestFixture.h"
#include "accessories/TGetSymbol.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "platform/Prompts.h"
#include "richtext/FormattingToolBar.h"
#include "common/TextPictures.h"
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
    // Face, symbol flag and size of the character at a position of a label's text.
    static std::tuple<QString, bool, int> CharacterAt(const RichText &text, int position)
    {
        QTextCursor cursor(const_cast<QTextDocument *>(&text.Document()));
        cursor.setPosition(position);
        const CharAttributes attributes = text.Attributes(cursor.charFormat());
        return {text.FontName(attributes.fontNumber), text.IsSymbolFont(attributes.fontNumber), attributes.pointSize};
    }
};

// Puts the real dialogs in place of the scripted answers for one test.
class RealDialogs
{
public:
    RealDialogs() { Prompts::Install(&m_dialogs); }
    ~RealDialogs() { Prompts::Install(&ScriptedPrompts::Instance()); }
    RealDialogs(const RealDialogs &) = delete;
    RealDialogs &operator=(const RealDialogs &) = delete;

private:
    DialogPrompts m_dialogs;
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

// The page has no border: the editor's corner is the text rectangle's corner on the page,
// and it takes the rectangle and its right and bottom edges.
TEST_F(Editing, EditorLiesExactlyOverTheTextRectangle)
{
    const CellRect free = Panel().FreeRect(1);
    const QRect editor = m_form->WPRichText1->geometry();
    EXPECT_EQ(editor.left(), free.Left + Panel().x());
    EXPECT_EQ(editor.top(), free.Top + Panel().y());
    EXPECT_EQ(editor.width(), free.Right - free.Left + 1);
    EXPECT_EQ(editor.height(), free.Bottom - free.Top + 1);
}

// The whole label being edited, with its frame, is in the scroll box's view after every way
// of getting to it, also when the page had been scrolled elsewhere: typing never goes into
// a label out of sight.
TEST_F(Editing, TheEditedLabelIsAlwaysInView)
{
    TMainForm &form = *m_form;
    form.showNormal();
    form.resize(520, 380); // the page is far larger than the view
    QApplication::processEvents();
    QScrollBar *down = form.ScrollBox2->verticalScrollBar();
    QScrollBar *across = form.ScrollBox2->horizontalScrollBar();
    ASSERT_GT(down->maximum(), 0);
    ASSERT_GT(across->maximum(), 0);
    QWidget *view = form.ScrollBox2->viewport();
    // Where a rectangle of the page lies in the view.
    const auto inView = [&](const CellRect &r) {
        const QRect onPage(r.Left + Panel().x(), r.Top + Panel().y(), r.Right - r.Left, r.Bottom - r.Top);
        return QRect(form.ScrollContents->mapTo(view, onPage.topLeft()), onPage.size());
    };
    const auto wholeLabelInView = [&] {
        if (!form.EditorShown())
            return false;
        const QRect label = form.WPRichText1->geometry().adjusted(-1, -1, 1, 1); // with its frame
        return view->rect().contains(QRect(form.ScrollContents->mapTo(view, label.topLeft()), label.size()));
    };
    const auto scrollTo = [&](int x, int y) {
        across->setValue(x);
        down->setValue(y);
        QApplication::processEvents();
    };
    const int last = Panel().LabelsPerPage();
    const auto clickFirstLabelCutBy = [&](bool bottomEdge) {
        scrollTo(0, 0);
        for (int k = 1; k <= last; ++k) {
            const QRect shown = inView(Panel().TotalRect(k));
            const bool cut = bottomEdge ? shown.top() < view->height() - 4 && shown.bottom() >= view->height()
                                        : shown.left() < view->width() - 4 && shown.right() >= view->width();
            if (!cut)
                continue;
            const QPoint inside = bottomEdge ? QPoint(shown.center().x(), view->height() - 2)
                                             : QPoint(view->width() - 2, shown.center().y());
            QTest::mouseClick(&Panel(), Qt::LeftButton, Qt::NoModifier, Panel().mapFrom(view, inside));
            EXPECT_EQ(form.CurrentCell, k);
            return;
        }
        ADD_FAILURE() << "no label is cut by the view's edge";
    };

    const struct {
        const char *how;
        std::function<void()> act;
    } ways[] = {
        {"Tab down to the last label",
         [&] {
             Panel().FireCellEvent(1);
             for (int k = 2; k <= last; ++k) {
                 QTest::keyClick(form.WPRichText1, Qt::Key_Tab);
                 ASSERT_EQ(form.CurrentCell, k);
                 EXPECT_TRUE(wholeLabelInView()) << "label " << k;
             }
         }},
        {"Shift+Tab back up to the first",
         [&] {
             for (int k = last - 1; k >= 1; --k) {
                 QTest::keyClick(form.WPRichText1, Qt::Key_Backtab, Qt::ShiftModifier);
                 ASSERT_EQ(form.CurrentCell, k);
                 EXPECT_TRUE(wholeLabelInView()) << "label " << k;
             }
         }},
        {"copy to the next label with the page scrolled away",
         [&] {
             Panel().FireCellEvent(2);
             scrollTo(across->maximum(), down->maximum());
             form.ReplicateOnebuttonClick();
         }},
        {"copy to all labels with the page scrolled away",
         [&] {
             Panel().FireCellEvent(last);
             scrollTo(0, 0);
             form.ReplicateAllbuttonClick();
         }},
        {"typing with the page scrolled away",
         [&] {
             Panel().FireCellEvent(14);
             scrollTo(0, 0);
             ASSERT_FALSE(wholeLabelInView());
             QTest::keyClick(form.WPRichText1, Qt::Key_X);
             EXPECT_TRUE(Cell(14).startsWith(QLatin1Char('x')));
         }},
        {"a click on a label cut by the view's bottom edge", [&] { clickFirstLabelCutBy(true); }},
        {"a click on a label cut by the view's right edge", [&] { clickFirstLabelCutBy(false); }},
        {"zoom to the largest over the last label",
         [&] {
             Panel().FireCellEvent(last);
             for (int zoom = 110; zoom <= TMainForm::LargestZoom; zoom += TMainForm::ZoomStep)
                 form.ZoomPlusButtonClick();
         }},
        {"zoom back to the smallest over the last label",
         [&] {
             for (int zoom = TMainForm::LargestZoom - 10; zoom >= TMainForm::SmallestZoom; zoom -= TMainForm::ZoomStep)
                 form.ZoomMinusButtonClick();
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        way.act();
        EXPECT_TRUE(wholeLabelInView()) << "label " << form.CurrentCell;
    }
}

// The dotted grey frame around the label being edited shows all four of its edges beside
// the editor, at every zoom, for labels anywhere on the page.
TEST_F(Editing, TheEditedLabelsFrameShowsAllFourEdges)
{
    const QColor grey(0x80, 0x80, 0x80);
    for (int zoom : {100, 60, 200}) {
        Panel().SetMagnification(zoom);
        for (int k : {1, 5, 30}) {
            SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", label " << k);
            Panel().FireCellEvent(k);
            ASSERT_TRUE(m_form->EditorShown());
            const QImage contents = m_form->ScrollContents->grab().toImage();
            const qreal ratio = contents.devicePixelRatio();
            // Any device pixel of a pixel of the scroll box's contents.
            const auto isGrey = [&](int x, int y) {
                const QRect pixels = QRectF(QPointF(x, y) * ratio, QSizeF(ratio, ratio)).toAlignedRect();
                for (int dy = pixels.top(); dy <= pixels.bottom(); ++dy) {
                    for (int dx = pixels.left(); dx <= pixels.right(); ++dx) {
                        if (contents.pixelColor(dx, dy) == grey)
                            return true;
                    }
                }
                return false;
            };
            const CellRect f = Panel().FreeRect(k);
            const int dx = Panel().x();
            const int dy = Panel().y();
            const struct {
                const char *edge;
                QPoint from;
                QPoint step;
                int length;
            } edges[] = {
                {"left", {dx + f.Left - 1, dy + f.Top}, {0, 1}, f.Bottom - f.Top + 1},
                {"right", {dx + f.Right + 1, dy + f.Top}, {0, 1}, f.Bottom - f.Top + 1},
                {"top", {dx + f.Left, dy + f.Top - 1}, {1, 0}, f.Right - f.Left + 1},
                {"bottom", {dx + f.Left, dy + f.Bottom + 1}, {1, 0}, f.Right - f.Left + 1},
            };
            for (const auto &e : edges) {
                int dots = 0;
                for (int i = 0; i < e.length; ++i) {
                    const QPoint at = e.from + i * e.step;
                    dots += isGrey(at.x(), at.y()) ? 1 : 0;
                }
                EXPECT_GE(dots, e.length / 4) << e.edge << " edge: " << dots << " of " << e.length << " pixels grey";
            }
        }
    }
}

// A label looks the same on the page as in the editor open over it: leaving a label
// changes nothing a reader could see, at every zoom, on a screen of any device pixel
// ratio (ctest runs this once more at 1.5 and 2).
TEST_F(Editing, ALabelLooksTheSameWhetherEditedOrNot)
{
    for (int zoom = 60; zoom <= 200; zoom += 20) {
        SCOPED_TRACE(testing::Message() << "zoom " << zoom);
        Panel().SetMagnification(zoom);
        Panel().FireCellEvent(1);
        m_form->WPRichText1->SelectAll();
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Jane Q. Public"));
        QTest::keyClick(m_form->WPRichText1, Qt::Key_Return);
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("1234 Portland Avenue West"));
        QTest::keyClick(m_form->WPRichText1, Qt::Key_Return);
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Portland, OR 97205"));
        ASSERT_EQ(Cell(1).count(QLatin1Char('\n')), 2);
        m_form->WPRichText1->clearFocus(); // no caret in the picture
        const QRect label = m_form->WPRichText1->geometry();
        const QImage edited = m_form->ScrollContents->grab(label).toImage();
        m_form->CloseEditor();
        ASSERT_FALSE(m_form->EditorShown());
        const QImage shown = m_form->ScrollContents->grab(label).toImage();
        ASSERT_EQ(edited.size(), shown.size());
        const QRect inner = edited.rect().adjusted(1, 1, -1, -1);
        const QImage fromEditor = TextPictures::Grey(edited.copy(inner));
        const QImage fromPage = TextPictures::Grey(shown.copy(inner));
        const std::vector<std::pair<int, int>> rows = TextPictures::TextRows(fromEditor);
        ASSERT_GE(rows.size(), 3u);
        EXPECT_EQ(TextPictures::TextRows(fromPage), rows);
        EXPECT_LT(TextPictures::Difference(fromPage, fromEditor), TextPictures::MostDifference)
            << "device pixel ratio " << edited.devicePixelRatio();
    }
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

// A symbol from a Unicode font goes into the label as its own character in that font,
// typing goes on in the label's font, and the page file keeps the symbol.
TEST_F(Editing, UnicodeSymbolIsStoredAsItsCharacterAndSurvivesThePageFile)
{
    for (const QString &face : {QStringLiteral("Symbola"), QStringLiteral("DejaVu Sans")}) {
        SCOPED_TRACE(face.toStdString());
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral("Call "));
        m_prompts.Reset();
        m_prompts.dialogAnswers.push_back([face](QDialog &dialog) {
            auto *sets = dialog.findChild<QComboBox *>(QStringLiteral("SymbolSets"));
            sets->setCurrentIndex(sets->findText(face));
            static_cast<TGetSymbol &>(dialog).SymbolSetsClick();
            auto *list = dialog.findChild<QListWidget *>(QStringLiteral("SymbolList"));
            const QList<QListWidgetItem *> envelope = list->findItems(QStringLiteral("\u2709"), Qt::MatchExactly);
            if (sets->currentText() != face || envelope.isEmpty())
                return int(QDialog::Rejected);
            list->setCurrentItem(envelope.first());
            dialog.findChild<QToolButton *>(QStringLiteral("CopyCharButton"))->click();
            return dialog.result();
        });
        m_form->GetSymbolbuttonClick();
        ASSERT_EQ(Cell(1), QStringLiteral("Call \u2709"));
        EXPECT_EQ(CharacterAt(*Panel().CellText(1), 6), std::make_tuple(face, false, 12));

        // The caret is after the symbol; what is typed there is in the label's font, and
        // the toolbar says so.
        EXPECT_EQ(m_form->WPToolBar1->FontNameList()->currentText(), QStringLiteral("Arial"));
        EXPECT_EQ(m_form->WPToolBar1->FontSizeList()->currentText(), QStringLiteral("10"));
        QTest::keyClicks(m_form->WPRichText1, QStringLiteral(" 555"));
        EXPECT_EQ(CharacterAt(*Panel().CellText(1), 8), std::make_tuple(QStringLiteral("Arial"), false, 10));

        const QString file = m_folder->File(QStringLiteral("SYMBOLS.QLN"));
        m_prompts.saveAnswers = {file};
        m_form->mnuSaveAsClick();
        EXPECT_TRUE(ReadFileBytes(file).contains("\\u9993?")) << "the character, with a stand-in for old readers";
        m_form->OpenQuillaneFile(file);
        EXPECT_EQ(Cell(1), QStringLiteral("Call \u2709 555"));
        EXPECT_EQ(CharacterAt(*Panel().CellText(1), 6), std::make_tuple(face, false, 12));
        m_form->Clear1Click();
    }
}

// At the window's first size every control of the formatting toolbar is on the toolbar,
// each button a picture with its hint; nothing is pushed into an overflow menu.
TEST_F(Editing, FormattingToolBarFitsTheFirstWindowSize)
{
    m_form->showNormal();
    m_form->setGeometry(163, 128, 620, 450);
    QApplication::processEvents();
    ASSERT_EQ(m_form->width(), 620);
    FormattingToolBar &bar = *m_form->WPToolBar1;
    ASSERT_TRUE(bar.isEnabled());

    const auto *overflow = bar.findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    EXPECT_TRUE(overflow == nullptr || !overflow->isVisible());
    for (QAction *action : bar.actions()) {
        QWidget *widget = bar.widgetForAction(action);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isVisible()) << action->objectName().toStdString() << " " << widget->objectName().toStdString();
        EXPECT_TRUE(bar.rect().contains(widget->geometry())) << action->objectName().toStdString();
    }

    const std::pair<QAction *, const char *> buttons[] = {
        {bar.BoldAction(), "Bold Font"},          {bar.ItalicAction(), "Italic Font"},
        {bar.UnderlineAction(), "Underlined Font"}, {bar.LeftAction(), "Left Justify Text"},
        {bar.RightAction(), "Right Justify Text"}, {bar.CenterAction(), "Center Text "},
        {bar.CopyAction(), "Copy Text"},           {bar.CutAction(), "Cut Text"},
        {bar.PasteAction(), "Paste Text"},         {bar.SelectAllAction(), "Select All"},
    };
    for (const auto &[action, hint] : buttons) {
        EXPECT_EQ(action->toolTip(), QString::fromLatin1(hint));
        auto *button = qobject_cast<QToolButton *>(bar.widgetForAction(action));
        ASSERT_NE(button, nullptr) << hint;
        EXPECT_FALSE(button->icon().pixmap(16, 16).isNull()) << hint;
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonIconOnly) << hint;
    }
}

// The Default Editor Font dialog opens on the stored font, colour included; confirmed
// unchanged, it stores the same font again.
TEST_F(Editing, DefaultEditorFontDialogOpensOnTheStoredFont)
{
    struct Case
    {
        const char *name;
        int size;
        bool bold, italic, underline;
        QColor colour;
    };
    const Case cases[] = {
        {"Arial", 14, true, true, true, QColor(255, 0, 0)},  // drawn by a substitute
        {"Courier New", 9, false, false, false, QColor(0, 0, 128)},
        {"DejaVu Serif", 12, false, true, false, QColor(0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray stored = "[Default Font]\nName=" + QByteArray(c.name) + "\nSize=" + QByteArray::number(c.size)
                                  + "\nBold=" + QByteArray::number(int(c.bold)) + "\nItalic="
                                  + QByteArray::number(int(c.italic)) + "\nUnderline="
                                  + QByteArray::number(int(c.underline)) + "\nColor="
                                  + QByteArray::number(c.colour.red() | (c.colour.green() << 8) | (c.colour.blue() << 16))
                                  + "\n";
        WriteFileBytes(IniFileName(), stored);
        QFont shown;
        QColor shownColour;
        for (const bool confirm : {false, true}) {
            RealDialogs dialogs;
            QTimer::singleShot(0, [&shown, &shownColour, confirm] {
                auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                if (!dialog)
                    return;
                auto *fonts = qobject_cast<QFontDialog *>(dialog);
                if (!fonts)
                    fonts = dialog->findChild<QFontDialog *>();
                shown = fonts ? fonts->currentFont() : QFont();
                const auto *colours = dialog->findChild<QComboBox *>(QStringLiteral("ColourList"));
                shownColour = colours ? colours->currentData().value<QColor>() : QColor();
                confirm ? dialog->accept() : dialog->reject();
            });
            m_form->DefaultEditorFont1Click();
            EXPECT_EQ(shown.family(), QFontInfo(QFont(QString::fromLatin1(c.name))).family());
            EXPECT_EQ(shown.pointSize(), c.size);
            EXPECT_EQ(shown.bold(), c.bold);
            EXPECT_EQ(shown.italic(), c.italic);
            EXPECT_EQ(shown.underline(), c.underline);
            EXPECT_EQ(shownColour, c.colour);
        }
        const ProfileFile file(IniFileName());
        const QString section = QStringLiteral("Default Font");
        EXPECT_EQ(file.ReadString(section, QStringLiteral("Name"), QString()), QString::fromLatin1(c.name));
        EXPECT_EQ(file.ReadInteger(section, QStringLiteral("Size"), 0), c.size);
        EXPECT_EQ(file.ReadBool(section, QStringLiteral("Bold"), !c.bold), c.bold);
        EXPECT_EQ(file.ReadBool(section, QStringLiteral("Italic"), !c.italic), c.italic);
        EXPECT_EQ(file.ReadInteger(section, QStringLiteral("Color"), -1),
                  c.colour.red() | (c.colour.green() << 8) | (c.colour.blue() << 16));
    }
}

} // namespace
