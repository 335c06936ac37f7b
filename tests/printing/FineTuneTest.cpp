/*
 * Checks the printer fine-tuning dialog: how nudge values read, the names and places of its
 * controls, arrow stepping held within -500 to 500, the test print, turning measured cross offsets
 * into working values, and the held-arrow auto-repeat of SpinButtonPair. Modal dialogs are driven
 * by lambdas queued in ScriptedPrompts::dialogAnswers; each gets the open dialog, works it and
 * returns its result, and the fixture resets those prompts before every test. runPrinterFineTuning
 * changes the caller's nudges only when Ok closes the dialog. FineTuningCalibration adds a 600 dpi
 * PDF printer writing into a temporary folder and the thirty-label layout, handed over by
 * setCalibration or runPrinterFineTuning. FakeClock lets the repeat tests move time by hand: the
 * spin pair owns the clock, while the test keeps the shared State and calls advance.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <map>

#include "widgetbase/Help.h"
#include "common/RecordingHelp.h"
#include "platform/PrinterNudges.h"
#include "printdialogs/PrintCommands.h"
#include "printdialogs/FineTuningDialog.h"
#include "printdialogs/SpinButtonPair.h"
#include "common/TestSupport.h"
#include "PrintTestSupport.h"

namespace {

// A clock the test moves by hand.
class FakeClock final : public AutoRepeatClock
{
public:
    // Held by the test and shared with the FakeClock by reference, so it must outlive the
    // SpinButtonPair that owns the clock.
    struct State
    {
        // Milliseconds of fake time since the State was made; only advance moves it.
        int now = 0;
        int due = -1; // -1: stopped
        std::function<void()> tick;
    };
    explicit FakeClock(State &state)
        : m_state(state)
    {
    }
    // Arms one firing, replacing any earlier one; repetition happens only when the tick itself
    // calls start again.
    void start(int milliseconds, std::function<void()> tick) override
    {
        m_state.due = m_state.now + milliseconds;
        m_state.tick = std::move(tick);
    }
    void stop() override { m_state.due = -1; }

    // Fires each due tick up to and including end, first setting now to the due time so a tick
    // that re-arms counts from its own firing. due is cleared before the call, so a tick that does
    // not re-arm ends the loop. Example: armed for 400 at 0, advance(500) fires at 400; if that
    // tick re-arms for 100 it fires again at 500, and the re-arm for 600 stays pending with now at
    // 500.
    static void advance(State &state, int milliseconds)
    {
        const int end = state.now + milliseconds;
        while (state.due >= 0 && state.due <= end) {
            state.now = state.due;
            state.due = -1;
            state.tick();
        }
        state.now = end;
    }

private:
    // A reference, not a copy: the test reads and advances the same State the spin pair's clock
    // writes.
    State &m_state;
};

class FineTuning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Clears queued answers and the prompt log, so one test's leftovers cannot answer or
        // pollute the next.
        ScriptedPrompts::instance().reset();
    }

    static QString shown(FineTuningDialog &dialog, const char *label)
    {
        return dialog.findChild<QLabel *>(QString::fromLatin1(label))->text();
    }
    static void clickAt(QWidget &dialog, const char *button)
    {
        dialog.findChild<QPushButton *>(QString::fromLatin1(button))->click();
    }
};

TEST_F(FineTuning, ValueTexts)
{
    const std::pair<int, const char *> cases[] = {
        {0, "None"},
        {9, "Increase by 9/1000\""},
        {-25, "Decrease by 25/1000\""},
        {500, "Increase by 500/1000\""},
        {-500, "Decrease by 500/1000\""},
        // hand-edited preferences beyond the limits are shown as they are
        {750, "Increase by 750/1000\""},
        {INT_MIN, "Decrease by 2147483648/1000\""},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(FineTuningDialog::valueText(value), QString::fromLatin1(text)) << value;
}

TEST_F(FineTuning, FreshDialogShowsNoneEverywhereAndNamesItsControls)
{
    FineTuningDialog dialog(PrinterNudges{});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printer Fine-Tuning"));
    for (const char *label : {"topMarginValue", "leftMarginValue", "verticalSpacingValue", "horizontalSpacingValue"})
        EXPECT_EQ(shown(dialog, label), QStringLiteral("None")) << label;
    for (const char *name : {"topMarginPanel", "verticalSpacingPanel", "leftMarginPanel", "horizontalSpacingPanel", "buttonBar", "topMarginDescription", "horizontalSpacingTitle", "topMarginSpinner",
                             "leftMarginSpinner", "verticalSpacingSpinner", "horizontalSpacingSpinner", "okButton",
                             "cancelButton", "defaultButton", "helpButton"})
        EXPECT_NE(dialog.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("leftMarginTitle"))->text(), QStringLiteral("Left Margin nudge"));
    EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("defaultButton"))->toolTip(),
              QStringLiteral("Click to revert to defaults (no adjustments)"));
}

TEST_F(FineTuning, ArrowsStepWithinTheLimits)
{
    // Each value starts one step short of its limit, so of the three clicks one reaches the limit
    // and two must leave it there.
    FineTuningDialog dialog(PrinterNudges{499, -499, 0, 0});
    auto *top = dialog.findChild<SpinButtonPair *>(QStringLiteral("topMarginSpinner"));
    auto *left = dialog.findChild<SpinButtonPair *>(QStringLiteral("leftMarginSpinner"));
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(top->downButton(), Qt::LeftButton);
        QTest::mouseClick(left->upButton(), Qt::LeftButton);
    }
    EXPECT_EQ(dialog.topMarginValue(), 500);
    EXPECT_EQ(dialog.leftMarginValue(), -500);
    EXPECT_EQ(shown(dialog, "topMarginValue"), QStringLiteral("Increase by 500/1000\""));
    EXPECT_EQ(shown(dialog, "leftMarginValue"), QStringLiteral("Decrease by 500/1000\""));
    // Nine steps up from zero read as 9; one step down reads as "Decrease by 1".
    for (int i = 0; i < 9; ++i)
        dialog.increaseVerticalSpacing();
    dialog.decreaseHorizontalSpacing();
    EXPECT_EQ(shown(dialog, "verticalSpacingValue"), QStringLiteral("Increase by 9/1000\""));
    EXPECT_EQ(shown(dialog, "horizontalSpacingValue"), QStringLiteral("Decrease by 1/1000\""));
}

TEST_F(FineTuning, OkStoresTheNudgesCancelAndDefaultThenCancelDoNot)
{
    // The three runs share these nudges; each answer is queued just before the run it answers.
    PrinterNudges nudges{5, 6, 7, 8};
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    // Default resets only the dialog's working values; Cancel then leaves the stored nudges
    // untouched and the run returns false.
    prompts.dialogAnswers.push_back([](QDialog &dialog) {
        clickAt(dialog, "defaultButton");
        clickAt(dialog, "cancelButton");
        return dialog.result();
    });
    EXPECT_FALSE(runPrinterFineTuning(nullptr, nudges));
    EXPECT_EQ(nudges, (PrinterNudges{5, 6, 7, 8}));

    prompts.dialogAnswers.push_back([](QDialog &dialog) {
        auto &fineTune = static_cast<FineTuningDialog &>(dialog);
        // The second run opens with the stored {5, 6, 7, 8}, so the horizontal spacing reads 8 and
        // nine top steps make 14.
        EXPECT_EQ(shown(fineTune, "horizontalSpacingValue"), QStringLiteral("Increase by 8/1000\""));
        for (int i = 0; i < 9; ++i)
            fineTune.increaseTopMargin();
        clickAt(dialog, "okButton");
        return dialog.result();
    });
    EXPECT_TRUE(runPrinterFineTuning(nullptr, nudges));
    EXPECT_EQ(nudges, (PrinterNudges{14, 6, 7, 8}));

    prompts.dialogAnswers.push_back([](QDialog &dialog) {
        clickAt(dialog, "defaultButton");
        clickAt(dialog, "okButton");
        return dialog.result();
    });
    EXPECT_TRUE(runPrinterFineTuning(nullptr, nudges));
    EXPECT_EQ(nudges, PrinterNudges{});
    // One log entry per opened dialog, three runs in all.
    EXPECT_EQ(prompts.log.count(QStringLiteral("Dialog: Printer Fine-Tuning")), 3);
}

TEST_F(FineTuning, HelpShowsItsTopic)
{
    RecordingHelp help;
    FineTuningDialog dialog(PrinterNudges{});
    clickAt(dialog, "helpButton");
    // RecordingHelp collects the help contexts asked for while it lives; Help must ask for exactly
    // one.
    EXPECT_EQ(help.contexts, QList<int>{1003});
}

// ---- Test print and measured offsets ----------------------------------------------------

class FineTuningCalibration : public FineTuning
{
protected:
    // A PDF file at 600 dpi lets a test print be written to disk and read back.
    void SetUp() override
    {
        FineTuning::SetUp();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setOutputFileName(pdf);
    }

    static QPushButton *TestPrint(QWidget &dialog)
    {
        return dialog.findChild<QPushButton *>(QStringLiteral("testPrintButton"));
    }
    static QDoubleSpinBox *offsetField(QWidget &dialog, const char *name)
    {
        return dialog.findChild<QDoubleSpinBox *>(QString::fromLatin1(name));
    }
    // Types a value into a measurement field as the user would.
    static void typeText(QWidget &dialog, const char *name, const QString &text)
    {
        QDoubleSpinBox *field = offsetField(dialog, name);
        field->selectAll();
        QTest::keyClicks(field, text);
        field->interpretText();
    }
    static void measure(QWidget &dialog, const QStringList &values)
    {
        const char *names[] = {"firstCrossRight", "firstCrossDown", "lastCrossRight", "lastCrossDown"};
        for (int i = 0; i < 4; ++i)
            typeText(dialog, names[i], values[i]);
    }

    // Declared before pdf, whose initializer calls dir.filePath; swapping the two members would
    // use dir before it is built.
    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QPrinter printer{QPrinter::HighResolution};
    LabelLayout layout = thirtyLabelLayout();
};

TEST_F(FineTuningCalibration, TestPrintSitsBetweenDefaultAndHelpAndNeedsAPageAndAPrinter)
{
    FineTuningDialog dialog(PrinterNudges{});
    QPushButton *button = TestPrint(dialog);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Test Print"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Print a calibration sheet with these settings"));
    EXPECT_FALSE(button->isEnabled()); // opened without a page
    EXPECT_FALSE(dialog.findChild<QFrame *>(QStringLiteral("measurePanel"))->isEnabled());

    // In the bottom bar's free space, clear of its neighbours; the other buttons and the
    // four panels where they always were, the bar still at the bottom.
    const QWidget *bar = dialog.findChild<QWidget *>(QStringLiteral("buttonBar"));
    EXPECT_EQ(button->parentWidget(), bar);
    // The bar spans the dialog's full 480 width and its bottom 53 pixels.
    EXPECT_EQ(bar->geometry(), QRect(0, dialog.height() - 53, 480, 53));
    const std::pair<const char *, QRect> placed[] = {
        {"okButton", QRect(10, 9, 89, 33)},   {"cancelButton", QRect(104, 9, 89, 33)},
        {"defaultButton", QRect(197, 9, 89, 33)}, {"helpButton", QRect(363, 9, 89, 33)},
        {"topMarginPanel", QRect(16, 9, 222, 135)},   {"leftMarginPanel", QRect(243, 9, 222, 135)},
        {"verticalSpacingPanel", QRect(15, 147, 222, 135)}, {"horizontalSpacingPanel", QRect(243, 147, 222, 135)},
    };
    for (const auto &[name, rect] : placed)
        EXPECT_EQ(dialog.findChild<QWidget *>(QString::fromLatin1(name))->geometry(), rect) << name;
    // Test Print must sit between Default's right edge (197 + 89 = 286) and Help's left edge at
    // 363, wide enough for its text plus 8 pixels.
    EXPECT_GT(button->x(), 197 + 89);
    EXPECT_LT(button->geometry().right(), 363);
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
    const QRect measure = dialog.findChild<QFrame *>(QStringLiteral("measurePanel"))->geometry();
    EXPECT_GT(measure.top(), 147 + 135);
    EXPECT_LT(measure.bottom(), bar->y());

    struct Case
    {
        bool page;
        bool printer;
        bool testPrint;
    };
    // Of the four combinations only page and printer together enable Test Print; the measure panel
    // follows the page alone.
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, true}}) {
        dialog.setCalibration(c.page ? &layout : nullptr, c.printer ? &printer : nullptr);
        EXPECT_EQ(button->isEnabled(), c.testPrint) << c.page << c.printer;
        // Measuring needs the page's layout only: the sheet may have been printed before.
        EXPECT_EQ(dialog.findChild<QFrame *>(QStringLiteral("measurePanel"))->isEnabled(), c.page);
    }
}

TEST_F(FineTuningCalibration, TestPrintPrintsTheWorkingValuesAndStoresNothing)
{
    PrinterNudges nudges{5, 6, 7, 8};
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    // nudges is captured by reference to show it stays unchanged while the dialog is still open.
    prompts.dialogAnswers.push_back([&](QDialog &d) {
        auto &dialog = static_cast<FineTuningDialog &>(d);
        dialog.show();
        for (int i = 0; i < 9; ++i)
            dialog.increaseTopMargin();
        // The test print keeps the dialog open with result 0 and records the working values {14,
        // 6, 7, 8} as printedWith, while the stored nudges stay {5, 6, 7, 8}.
        QTest::mouseClick(TestPrint(dialog), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(nudges, (PrinterNudges{5, 6, 7, 8}));
        EXPECT_EQ(dialog.printedWith(), (PrinterNudges{14, 6, 7, 8}));
        EXPECT_EQ(shown(dialog, "topMarginValue"), QStringLiteral("Increase by 14/1000\""));
        clickAt(dialog, "cancelButton");
        return dialog.result();
    });
    EXPECT_FALSE(runPrinterFineTuning(nullptr, nudges, &layout, &printer));
    EXPECT_EQ(nudges, (PrinterNudges{5, 6, 7, 8}));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    // The sheet states the working values it was printed with, not the stored ones.
    EXPECT_TRUE(pdfPlainText(pdf).contains(QStringLiteral("top 14, left 6, vertical spacing 7, horizontal spacing 8")));
    EXPECT_FALSE(prompts.log.join(QLatin1Char('\n')).contains(QStringLiteral("Error")));
}

TEST_F(FineTuningCalibration, AFailedTestPrintIsReportedAndTheDialogStaysOpen)
{
    // A folder that does not exist makes the test print fail.
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/sheet.pdf"));
    FineTuningDialog dialog(PrinterNudges{});
    dialog.setCalibration(&layout, &printer);
    dialog.show();
    dialog.increaseTopMargin();
    QTest::mouseClick(TestPrint(dialog), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    // printedWith changes only after a print succeeds.
    EXPECT_EQ(dialog.printedWith(), PrinterNudges{}); // nothing was printed with the new value
    // The busy cursor set for printing must be removed on failure as well.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // The only prompt is the error message.
    ASSERT_EQ(ScriptedPrompts::instance().log.size(), 1);
    EXPECT_TRUE(ScriptedPrompts::instance().log[0].startsWith(
        QStringLiteral("Error: Printing on /nonexistent-folder/sheet.pdf failed")))
        << ScriptedPrompts::instance().log[0].toStdString();
}

TEST_F(FineTuningCalibration, MeasuredOffsetsSetTheWorkingValuesOnlyOkStoresThem)
{
    PrinterNudges nudges{10, 20, 3, 4};
    ScriptedPrompts::instance().dialogAnswers.push_back([&](QDialog &d) {
        auto &dialog = static_cast<FineTuningDialog &>(d);
        dialog.show();
        // First cross 1/16" low and 1/32" left; last cross 20/1000" higher than the
        // first and 10/1000" further right.
        measure(dialog, {QStringLiteral("-31"), QStringLiteral("62"), QStringLiteral("-21"), QStringLiteral("42")});
        EXPECT_EQ(dialog.measuredOffsets(), (CalibrationOffsets{-31, 62, -21, 42}));
        clickAt(dialog, "computeButton");
        // Worked: top 10 - 62 = -52; left 20 + 31 = 51; vertical drift 42 - 62 = -20 over 9 row
        // steps gives -2, so 3 + 2 = 5; horizontal drift -21 - (-31) = 10 over 2 column steps
        // gives 5, so 4 - 5 = -1.
        const PrinterNudges expected{10 - 62, 20 + 31, 3 - (42 - 62) / 9 /* -20/9 rounds to -2 */, 4 - 10 / 2};
        EXPECT_EQ(dialog.workingValues(), expected);
        EXPECT_EQ(shown(dialog, "topMarginValue"), QStringLiteral("Decrease by 52/1000\""));
        EXPECT_EQ(shown(dialog, "leftMarginValue"), QStringLiteral("Increase by 51/1000\""));
        EXPECT_EQ(shown(dialog, "verticalSpacingValue"), QStringLiteral("Increase by 5/1000\""));
        EXPECT_EQ(shown(dialog, "horizontalSpacingValue"), QStringLiteral("Decrease by 1/1000\""));
        // The same measurement again gives the same values: it is taken off the nudges
        // the sheet was printed with, not off the values it has just produced.
        clickAt(dialog, "computeButton");
        // A second compute repeats the first result, since it starts from printedWith, not from
        // the working values.
        EXPECT_EQ(dialog.workingValues(), expected);
        EXPECT_EQ(nudges, (PrinterNudges{10, 20, 3, 4}));
        clickAt(dialog, "okButton");
        return dialog.result();
    });
    // No printer is given: measuring and computing need only the layout.
    EXPECT_TRUE(runPrinterFineTuning(nullptr, nudges, &layout, nullptr));
    EXPECT_EQ(nudges, (PrinterNudges{-52, 51, 5, -1}));
}

TEST_F(FineTuningCalibration, MillimetresAndOneColumnLayouts)
{
    LabelLayout oneColumn = layout;
    oneColumn.numberAcross = 1;
    // With one column there is no column step to measure drift over, so the last cross's
    // horizontal field is disabled.
    FineTuningDialog dialog(PrinterNudges{0, 0, 0, 7});
    dialog.setCalibration(&oneColumn, nullptr);
    dialog.show();
    EXPECT_FALSE(offsetField(dialog, "lastCrossRight")->isEnabled());
    EXPECT_TRUE(offsetField(dialog, "lastCrossDown")->isEnabled());

    typeText(dialog, "firstCrossRight", QStringLiteral("-39"));
    dialog.findChild<QComboBox *>(QStringLiteral("unitBox"))->setCurrentIndex(FineTuningDialog::Millimetres);
    // The measurement keeps its length in the new unit.
    EXPECT_NEAR(offsetField(dialog, "firstCrossRight")->value(), -0.99, 0.005);
    typeText(dialog, "firstCrossRight", QStringLiteral("1.5"));
    typeText(dialog, "firstCrossDown", QStringLiteral("-0.5"));
    typeText(dialog, "lastCrossDown", QStringLiteral("4.07"));
    // 1.5 mm = 59.06 gives 59; -0.5 mm = -19.69 gives -20; 4.07 mm = 160.24 gives 160; the
    // disabled field stays 0.
    EXPECT_EQ(dialog.measuredOffsets(), (CalibrationOffsets{59, -20, 0, 160}));
    // Horizontal spacing goes from 7 to 8; with one column, computing keeps it.
    dialog.increaseHorizontalSpacing();
    clickAt(dialog, "computeButton");
    // 160 - (-20) over 9 rows = 20; one column: the horizontal spacing stays as set.
    EXPECT_EQ(dialog.workingValues(), (PrinterNudges{20, -59, -20, 8}));

    // Enter in a field computes; it does not close the dialog as Ok.
    typeText(dialog, "firstCrossDown", QStringLiteral("-0.25")); // mm: 10/1000"
    // -0.25 mm is -9.84 thousandths, rounded to -10, so Return moves the top margin to +10.
    QTest::keyClick(offsetField(dialog, "firstCrossDown"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.workingValues().topMarginNudge, 10);

    // A huge offset stops at the limit.
    typeText(dialog, "firstCrossDown", QStringLiteral("-25"));
    clickAt(dialog, "computeButton");
    EXPECT_EQ(dialog.workingValues().topMarginNudge, 500);
}

TEST(SpinButton, HeldArrowRepeatsAfter400ThenEvery100Milliseconds)
{
    struct Case
    {
        int holdMs;
        int clicks;
    };
    // One click on release, one at 400 ms, then one every 100 ms while held.
    const Case cases[] = {{50, 1}, {399, 1}, {400, 2}, {499, 2}, {500, 3}, {1000, 8}};
    for (const Case &c : cases) {
        FakeClock::State clock;
        SpinButtonPair spin;
        spin.setClock(std::make_unique<FakeClock>(clock));
        int downs = 0;
        int ups = 0;
        QObject::connect(&spin, &SpinButtonPair::downClicked, [&] { ++downs; });
        QObject::connect(&spin, &SpinButtonPair::upClicked, [&] { ++ups; });
        QTest::mousePress(spin.downButton(), Qt::LeftButton);
        FakeClock::advance(clock, c.holdMs);
        QTest::mouseRelease(spin.downButton(), Qt::LeftButton);
        // Release stops the clock, so another second of fake time must add no click.
        FakeClock::advance(clock, 1000); // nothing more after the release
        EXPECT_EQ(downs, c.clicks) << c.holdMs;
        EXPECT_EQ(ups, 0);
    }
}

TEST(SpinButton, ReleaseOutsideTheArrowKeepsOnlyTheRepeats)
{
    FakeClock::State clock;
    SpinButtonPair spin;
    spin.setClock(std::make_unique<FakeClock>(clock));
    int ups = 0;
    QObject::connect(&spin, &SpinButtonPair::upClicked, [&] { ++ups; });
    QTest::mousePress(spin.upButton(), Qt::LeftButton);
    FakeClock::advance(clock, 450);
    // Released 20 pixels outside the arrow: no release click, only the one repeat at 400 ms
    // counts.
    QTest::mouseRelease(spin.upButton(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(ups, 1);
}

TEST_F(FineTuning, DescriptionsReadAsSentences)
{
    FineTuningDialog dialog(PrinterNudges{});
    // Every label in the dialog is checked for a period followed by an opening bracket, or a
    // bracket followed by a space.
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        const QString text = label->text();
        EXPECT_FALSE(text.contains(QStringLiteral(".(")) || text.contains(QStringLiteral("( ")))
            << text.toStdString();
    }
}

} // namespace
