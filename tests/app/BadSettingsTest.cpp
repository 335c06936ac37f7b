// A damaged layout file and odd preferences at start-up: a clear message where the
// program cannot go on as asked, none where the values are simply taken, and in every
// case a program that starts, makes a page, edits, zooms, prints nothing wrong and closes.
#include <QApplication>
#include <QFile>
#include <QTest>

#include "MainWindowTestFixture.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "platform/ProgramMode.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/FilerWriter.h"
#include "page/LayoutTable.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

class BadSettings : public MainWindowTest
{
protected:
    void restart(bool withLayoutFile)
    {
        // The window is closed and destroyed before start, so the new run reads the files written
        // since; the reset means only this start's prompts are logged.
        if (m_window) {
            m_window->close();
            m_window.reset();
        }
        m_prompts.reset();
        start(withLayoutFile);
    }

    // The program runs on: a page of the first layout takes text (unless the default
    // font is too large for a label), zooms and is saved.
    void expectAPageCanBeMade(bool textFits = true)
    {
        m_prompts.reset();
        // A new page of the first layout must show the page and the editor before any typing.
        newPage();
        ASSERT_TRUE(m_window->isPageShown());
        ASSERT_TRUE(m_window->isEditorShown());
        QTest::keyClicks(m_window->editor(), QStringLiteral("Ann"));
        // With a font too large for a label the typed text is not checked, but zooming and saving
        // must still work.
        if (textFits) {
            EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("Ann"));
        }
        m_window->zoomOut();
        m_window->zoomIn();
        m_prompts.saveAnswers = {m_folder->file(QStringLiteral("MADE.QLN"))};
        m_window->savePageAs();
        EXPECT_FALSE(m_window->isModified());
        // No logged prompt may mention Error, and the whole log is printed on failure.
        EXPECT_TRUE(m_prompts.log.filter(QStringLiteral("Error")).isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
    }
};

QByteArray layoutFile(const LayoutTable &table) { return writeLayoutFile(table); }

LayoutTable shippedLayouts(int count)
{
    // Builds count layouts by cycling through the shipped file: with k shipped layouts, number n
    // takes layout (n - 1) % k + 1, so with k = 3, number 4 is layout 1 again.
    const LayoutTable shipped = loadLayoutFile(QStringLiteral(LAYOUT_FILE));
    LayoutTable table;
    for (int number = 1; number <= count; ++number)
        table.addLayout(shipped.layout((number - 1) % shipped.layoutCount() + 1));
    return table;
}

struct BadLayoutFile
{
    const char *name;
    QByteArray (*bytes)();
    const char *message; // what the start reports, nullptr for nothing
    int layouts;         // how many are offered afterwards
};

// Damage before any whole layout reports one error and offers no layouts. Damage after a whole
// layout silently keeps the layouts read so far.
const BadLayoutFile BadLayoutFiles[] = {
    {"empty", []() -> QByteArray { return QByteArray(); }, "Error: Stream read error", 0},
    {"header cut", []() -> QByteArray { return QByteArray("\x01\x02\x01", 3); }, "Error: Stream read error", 0},
    {"header of strings", []() -> QByteArray { return QByteArray("\x01\x06\x01" "a\x06\x01" "b\x00", 9); }, "Error: Invalid property value", 0},
    {"a text file", []() -> QByteArray { return QByteArray("Address 1\" x 2-5/8\"\t3\t10\n"); }, "Error: Invalid property value", 0},
    {"second layout cut in its integers",
     []() -> QByteArray {
         const QByteArray two = layoutFile(shippedLayouts(2));
         // Cutting 20 bytes from the end breaks only the second layout, so the first is kept.
         return two.left(two.size() - 20);
     },
     nullptr, 1},
    {"a layout list with a value too many",
     []() -> QByteArray {
         QByteArray two = layoutFile(shippedLayouts(2));
         const QByteArray one = layoutFile(shippedLayouts(1));
         // the first list's end of list becomes an extra integer
         two.insert(one.size() - 1, QByteArray("\x02\x07", 2));
         return two;
     },
     nullptr, 1},
    {"lists never closed",
     []() -> QByteArray {
         const QByteArray three = layoutFile(shippedLayouts(3));
         // The first six bytes, the part that one.mid(6) leaves out elsewhere, stay as they are;
         // every matching pair after them is rewritten, so per the case name no list is closed.
         return three.left(6) + three.mid(6).replace(QByteArray("\x00\x01", 2), QByteArray("\x01\x01", 2));
     },
     nullptr, 1},
    {"garbage after the last layout",
     []() -> QByteArray { return layoutFile(shippedLayouts(4)) + QByteArray("\x01\x0C\xFF\xFF\xFF\x7F" "cut", 9); }, nullptr, 4},
    {"more than fifty layouts",
     []() -> QByteArray {
         // Fifty layouts, then twenty more copies of the first; only fifty may be offered.
         QByteArray bytes = layoutFile(shippedLayouts(50));
         const QByteArray one = layoutFile(shippedLayouts(1));
         for (int extra = 0; extra < 20; ++extra)
             bytes += one.mid(6); // the first layout's list again
         return bytes;
     },
     nullptr, 50},
};

TEST_F(BadSettings, DamagedLayoutFilesAreReportedOnceAndTheProgramRunsOn)
{
    for (const BadLayoutFile &c : BadLayoutFiles) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = c.bytes();
        // Each case overwrites the layout file in the test folder before restarting, and the log
        // must hold exactly the expected message or nothing.
        writeFileBytes(m_folder->file(QStringLiteral("QLNML.LLO")), bytes);
        restart(false);
        EXPECT_EQ(m_prompts.log, c.message ? QStringList{QString::fromLatin1(c.message)} : QStringList());
        EXPECT_EQ(m_window->layouts().layoutCount(), c.layouts);
        // Without layouts there is nothing to build a page from, so only the absence of a page is
        // checked.
        if (c.layouts > 0)
            expectAPageCanBeMade();
        else
            EXPECT_FALSE(m_window->isPageShown());
    }
}

TEST_F(BadSettings, ALayoutOfTooManyLabelsIsRefusedWhenChosenAndThePageStays)
{
    LayoutTable table = shippedLayouts(1);
    LabelLayout big = table.layout(1);
    big.name = QStringLiteral("Big");
    big.numberDown = 67; // 3 x 67 = 201 labels
    table.addLayout(big);
    writeFileBytes(m_folder->file(QStringLiteral("QLNML.LLO")), layoutFile(table));
    restart(false);
    ASSERT_EQ(m_window->layouts().layoutCount(), 2);
    // The page is made from the first layout and saved as MADE.QLN, then changed without saving.
    expectAPageCanBeMade();
    QTest::keyClicks(m_window->editor(), QStringLiteral(" Lee")); // a change not saved yet
    const QString text = m_window->page().cellText(1)->plainText();
    ASSERT_TRUE(text.contains(QStringLiteral("Lee")));
    m_prompts.reset();
    chooseLayoutRow(1);
    control<QAction>(*m_window, "newAction")->trigger();
    ASSERT_EQ(m_prompts.log.size(), 2); // the layout dialog and the error, no save question
    // The refusal keeps the old 30-label page, its unsaved text, its modified state and its file
    // name unchanged.
    EXPECT_EQ(m_prompts.log.constLast(),
              QStringLiteral("Error: The layout \"Big\" has 3 x 67 = 201 labels; a page can hold 0 to 200 labels."));
    EXPECT_EQ(m_window->page().labelsPerPage(), 30);
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), text);
    EXPECT_TRUE(m_window->isModified());
    EXPECT_EQ(m_window->currentFileName(), m_folder->file(QStringLiteral("MADE.QLN")));
    chooseLayoutRow(1);
    // Changing the current page to the oversized layout is refused in the same way.
    control<QAction>(*m_window, "changeLayoutAction")->trigger();
    EXPECT_EQ(m_window->page().labelsPerPage(), 30);
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), text);
}

struct OddPreferences
{
    const char *name;
    const char *ini;
    int zoom = 100;       // the zoom the program starts with
    bool textFits = true; // false: text typed in the default font is too tall for a label
};

// Zooms of 0, a negative number, words or 100000 expect the default 100. Values such as 65, 150
// and 200 are taken as given, while 201 and 500 become 200.
const OddPreferences OddPreferenceFiles[] = {
    {"zoom of 0", "[Zooming]\nMain=0\n"},
    {"negative zoom", "[Zooming]\nMain=-100\n"},
    {"huge zoom", "[Zooming]\nMain=100000\n"},
    {"zoom in words", "[Zooming]\nMain=ninety\nProp=$\n"},
    {"zoom off the steps", "[Zooming]\nMain=65\n", 65},
    {"zoom above a hundred taken", "[Zooming]\nMain=150\n", 150},
    {"largest zoom taken", "[Zooming]\nMain=200\n", 200},
    {"zoom beyond the largest is the largest", "[Zooming]\nMain=500\n", 200},
    {"zoom just beyond the largest", "[Zooming]\nMain=201\n", 200},
    {"font size 0", "[Default Font]\nSize=0\n"},
    {"negative font size", "[Default Font]\nSize=-12\n"},
    {"huge font size", "[Default Font]\nSize=2147483647\nColor=-1\n", 100, false},
    {"unknown and endless font name", "[Default Font]\nName=No Such Face At All No Such Face At All No Such\n"},
    {"nudges at the ends of the integers",
     "[Printer]\nTopMarginNudge=2147483647\nLeftMarginNudge=-2147483648\nVerticalSpacing=0x7FFFFFFF\n"
     "HorizontalSpacing=$80000000\n"},
    {"window placement at the ends of the integers",
     "[TMainForm_Placement]\nLeft=-2147483648\nTop=-2147483648\nRight=2147483647\nBottom=2147483647\nMaximized=0\n"},
    {"window placement inside out", "[TMainForm_Placement]\nLeft=900\nTop=700\nRight=100\nBottom=50\nMaximized=0\n"},
    {"hints of odd values", "[Hints]\nOn=0x\n"},
    {"recent files that are no files", "[MRU]\nF0=\nF1=/\nF2=relative.QLN\nF3=/nowhere/\x01\x02.QLN\n"},
    {"not an INI file at all", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR[[[[==]]]]\n"},
};

TEST_F(BadSettings, OddPreferencesAreTakenOrIgnoredSilently)
{
    for (const OddPreferences &c : OddPreferenceFiles) {
        SCOPED_TRACE(c.name);
        // Each case replaces the whole preferences file, then the program starts with the layout
        // file.
        writeFileBytes(iniFileName(), QByteArray(c.ini));
        restart(true);
        EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(m_window->pagePanel()->zoom(), c.zoom);
        // Even the inside-out placement must give a window of non-negative size.
        const QRect placed = m_window->geometry();
        EXPECT_GE(placed.width(), 0);
        EXPECT_GE(placed.height(), 0);
        expectAPageCanBeMade(c.textFits);
        m_prompts.reset();
        // Closing after the save must raise no prompt at all, not even a question about saving.
        m_window->close();
        EXPECT_TRUE(m_prompts.log.isEmpty()) << m_prompts.log.join(QLatin1Char('|')).toStdString();
        m_window.reset();
    }
}

} // namespace
