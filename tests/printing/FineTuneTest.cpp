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

#include "platform/Help.h"
#include "platform/PrinterNudges.h"
#include "printing/PrintCommands.h"
#include "printing/TPrintFineTune.h"
#include "printing/TSpinButton.h"
#include "common/TestSupport.h"
#include "PrintTestSupport.h"

namespace {

// A clock the test moves by hand.
class FakeClock final : public AutoRepeatClock
{
public:
    struct State
    {
        int now = 0;
        int due = -1; // -1: stopped
        std::function<void()> tick;
    };
    explicit FakeClock(State &state)
        : m_state(state)
    {
    }
    void Start(int milliseconds, std::function<void()> tick) override
    {
        m_state.due = m_state.now + milliseconds;
        m_state.tick = std::move(tick);
    }
    void Stop() override { m_state.due = -1; }

    static void Advance(State &state, int milliseconds)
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
    State &m_state;
};

class RecordingHelp final : public HelpViewer
{
public:
    void Show(const QString &, int context) override { contexts.push_back(context); }
    std::vector<int> contexts;
};

class FineTuning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Nudges() = {};
        ScriptedPrompts::Instance().Reset();
    }
    void TearDown() override { Nudges() = {}; }

    static QString Shown(TPrintFineTune &dialog, const char *label)
    {
        return dialog.findChild<QLabel *>(QString::fromLatin1(label))->text();
    }
    static void Click(QWidget &dialog, const char *button)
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
        EXPECT_EQ(TPrintFineTune::ValueText(value), QString::fromLatin1(text)) << value;
}

TEST_F(FineTuning, FreshDialogShowsNoneEverywhereAndNamesItsControls)
{
    TPrintFineTune dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Printer Fine-Tuning"));
    for (const char *label : {"lTopMarginNudge", "LLeftMarginNudge", "LVerticalSpacing", "LHorizontalSpacing"})
        EXPECT_EQ(Shown(dialog, label), QStringLiteral("None")) << label;
    for (const char *name : {"Panel1", "Panel2", "Panel3", "Panel4", "Panel6", "Label1", "Label8", "TopMarginSpinner",
                             "LeftMarginSpinner", "VerticalSpacingSpinner", "HorizontalSpacingSpinner", "OKButton",
                             "Cancelbutton", "DefaultButton", "Helpbutton"})
        EXPECT_NE(dialog.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label6"))->text(), QStringLiteral("Left Margin nudge"));
    EXPECT_EQ(dialog.findChild<QWidget *>(QStringLiteral("DefaultButton"))->toolTip(),
              QStringLiteral("Click to revert to defaults (no adjustments)"));
}

TEST_F(FineTuning, ArrowsStepWithinTheLimits)
{
    Nudges() = {499, -499, 0, 0};
    TPrintFineTune dialog;
    auto *top = dialog.findChild<TSpinButton *>(QStringLiteral("TopMarginSpinner"));
    auto *left = dialog.findChild<TSpinButton *>(QStringLiteral("LeftMarginSpinner"));
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(top->DownButton(), Qt::LeftButton);
        QTest::mouseClick(left->UpButton(), Qt::LeftButton);
    }
    EXPECT_EQ(dialog.TopMarginValue(), 500);
    EXPECT_EQ(dialog.LeftMarginValue(), -500);
    EXPECT_EQ(Shown(dialog, "lTopMarginNudge"), QStringLiteral("Increase by 500/1000\""));
    EXPECT_EQ(Shown(dialog, "LLeftMarginNudge"), QStringLiteral("Decrease by 500/1000\""));
    for (int i = 0; i < 9; ++i)
        dialog.VerticalSpacingSpinnerDownClick();
    dialog.HorizontalSpacingSpinnerUpClick();
    EXPECT_EQ(Shown(dialog, "LVerticalSpacing"), QStringLiteral("Increase by 9/1000\""));
    EXPECT_EQ(Shown(dialog, "LHorizontalSpacing"), QStringLiteral("Decrease by 1/1000\""));
}

TEST_F(FineTuning, OkStoresTheNudgesCancelAndDefaultThenCancelDoNot)
{
    Nudges() = {5, 6, 7, 8};
    ScriptedPrompts &prompts = ScriptedPrompts::Instance();
    prompts.dialogAnswers.push_back([](QDialog &dialog) {
        Click(dialog, "DefaultButton");
        Click(dialog, "Cancelbutton");
        return dialog.result();
    });
    EXPECT_FALSE(RunPrinterFineTuning(nullptr));
    EXPECT_EQ(Nudges(), (PrinterNudges{5, 6, 7, 8}));

    prompts.dialogAnswers.push_back([](QDialog &dialog) {
        auto &fineTune = static_cast<TPrintFineTune &>(dialog);
        EXPECT_EQ(Shown(fineTune, "LHorizontalSpacing"), QStringLiteral("Increase by 8/1000\""));
        for (int i = 0; i < 9; ++i)
            fineTune.TopMarginSpinnerDownClick();
        Click(dialog, "OKButton");
        return dialog.result();
    });
    EXPECT_TRUE(RunPrinterFineTuning(nullptr));
    EXPECT_EQ(Nudges(), (PrinterNudges{14, 6, 7, 8}));

    prompts.dialogAnswers.push_back([](QDialog &dialog) {
        Click(dialog, "DefaultButton");
        Click(dialog, "OKButton");
        return dialog.result();
    });
    EXPECT_TRUE(RunPrinterFineTuning(nullptr));
    EXPECT_EQ(Nudges(), PrinterNudges{});
    EXPECT_EQ(prompts.log.count(QStringLiteral("Dialog: Printer Fine-Tuning")), 3);
}

TEST_F(FineTuning, HelpShowsItsTopic)
{
    RecordingHelp help;
    HelpViewer::Install(&help);
    TPrintFineTune dialog;
    Click(dialog, "Helpbutton");
    HelpViewer::Install(nullptr);
    EXPECT_EQ(help.contexts, std::vector<int>{1003});
}

// ---- Test print and measured offsets ----------------------------------------------------

class FineTuningCalibration : public FineTuning
{
protected:
    void SetUp() override
    {
        FineTuning::SetUp();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setResolution(600);
        printer.setOutputFileName(pdf);
    }

    static QPushButton *TestPrint(QWidget &dialog)
    {
        return dialog.findChild<QPushButton *>(QStringLiteral("TestPrintButton"));
    }
    static QDoubleSpinBox *Field(QWidget &dialog, const char *name)
    {
        return dialog.findChild<QDoubleSpinBox *>(QString::fromLatin1(name));
    }
    // Types a value into a measurement field as the user would.
    static void Type(QWidget &dialog, const char *name, const QString &text)
    {
        QDoubleSpinBox *field = Field(dialog, name);
        field->selectAll();
        QTest::keyClicks(field, text);
        field->interpretText();
    }
    static void Measure(QWidget &dialog, const QStringList &values)
    {
        const char *names[] = {"FirstCrossRight", "FirstCrossDown", "LastCrossRight", "LastCrossDown"};
        for (int i = 0; i < 4; ++i)
            Type(dialog, names[i], values[i]);
    }

    QTemporaryDir dir;
    QString pdf = dir.filePath(QStringLiteral("sheet.pdf"));
    QPrinter printer{QPrinter::HighResolution};
    TLabelLayoutRecord layout = ThirtyLabelLayout();
};

TEST_F(FineTuningCalibration, TestPrintSitsBetweenDefaultAndHelpAndNeedsAPageAndAPrinter)
{
    TPrintFineTune dialog;
    QPushButton *button = TestPrint(dialog);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Test Print"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Print a calibration sheet with these settings"));
    EXPECT_FALSE(button->isEnabled()); // opened without a page
    EXPECT_FALSE(dialog.findChild<QFrame *>(QStringLiteral("MeasurePanel"))->isEnabled());

    // In the bottom bar's free space, clear of its neighbours; the other buttons and the
    // four panels where they always were, the bar still at the bottom.
    const QWidget *bar = dialog.findChild<QWidget *>(QStringLiteral("Panel6"));
    EXPECT_EQ(button->parentWidget(), bar);
    EXPECT_EQ(bar->geometry(), QRect(0, dialog.height() - 53, 480, 53));
    const std::pair<const char *, QRect> placed[] = {
        {"OKButton", QRect(10, 9, 89, 33)},   {"Cancelbutton", QRect(104, 9, 89, 33)},
        {"DefaultButton", QRect(197, 9, 89, 33)}, {"Helpbutton", QRect(363, 9, 89, 33)},
        {"Panel1", QRect(16, 9, 222, 135)},   {"Panel3", QRect(243, 9, 222, 135)},
        {"Panel2", QRect(15, 147, 222, 135)}, {"Panel4", QRect(243, 147, 222, 135)},
    };
    for (const auto &[name, rect] : placed)
        EXPECT_EQ(dialog.findChild<QWidget *>(QString::fromLatin1(name))->geometry(), rect) << name;
    EXPECT_GT(button->x(), 197 + 89);
    EXPECT_LT(button->geometry().right(), 363);
    EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 8, button->width());
    const QRect measure = dialog.findChild<QFrame *>(QStringLiteral("MeasurePanel"))->geometry();
    EXPECT_GT(measure.top(), 147 + 135);
    EXPECT_LT(measure.bottom(), bar->y());

    struct Case
    {
        bool page;
        bool printer;
        bool testPrint;
    };
    for (const Case c : {Case{false, false, false}, Case{true, false, false}, Case{false, true, false},
                         Case{true, true, true}}) {
        dialog.SetCalibration(c.page ? &layout : nullptr, c.printer ? &printer : nullptr);
        EXPECT_EQ(button->isEnabled(), c.testPrint) << c.page << c.printer;
        // Measuring needs the page's layout only: the sheet may have been printed before.
        EXPECT_EQ(dialog.findChild<QFrame *>(QStringLiteral("MeasurePanel"))->isEnabled(), c.page);
    }
}

TEST_F(FineTuningCalibration, TestPrintPrintsTheWorkingValuesAndStoresNothing)
{
    Nudges() = {5, 6, 7, 8};
    ScriptedPrompts &prompts = ScriptedPrompts::Instance();
    prompts.dialogAnswers.push_back([this](QDialog &d) {
        auto &dialog = static_cast<TPrintFineTune &>(d);
        dialog.show();
        for (int i = 0; i < 9; ++i)
            dialog.TopMarginSpinnerDownClick();
        QTest::mouseClick(TestPrint(dialog), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(Nudges(), (PrinterNudges{5, 6, 7, 8}));
        EXPECT_EQ(dialog.PrintedWith(), (PrinterNudges{14, 6, 7, 8}));
        EXPECT_EQ(Shown(dialog, "lTopMarginNudge"), QStringLiteral("Increase by 14/1000\""));
        Click(dialog, "Cancelbutton");
        return dialog.result();
    });
    EXPECT_FALSE(RunPrinterFineTuning(nullptr, &layout, &printer));
    EXPECT_EQ(Nudges(), (PrinterNudges{5, 6, 7, 8}));
    ASSERT_TRUE(QFileInfo::exists(pdf));
    EXPECT_TRUE(PdfPlainText(pdf).contains(QStringLiteral("top 14, left 6, vertical spacing 7, horizontal spacing 8")));
    EXPECT_FALSE(prompts.log.join(QLatin1Char('\n')).contains(QStringLiteral("Error")));
}

TEST_F(FineTuningCalibration, AFailedTestPrintIsReportedAndTheDialogStaysOpen)
{
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/sheet.pdf"));
    TPrintFineTune dialog;
    dialog.SetCalibration(&layout, &printer);
    dialog.show();
    dialog.TopMarginSpinnerDownClick();
    QTest::mouseClick(TestPrint(dialog), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.PrintedWith(), PrinterNudges{}); // nothing was printed with the new value
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(ScriptedPrompts::Instance().log.size(), 1);
    EXPECT_TRUE(ScriptedPrompts::Instance().log[0].startsWith(
        QStringLiteral("Error: Printing on /nonexistent-folder/sheet.pdf failed")))
        << ScriptedPrompts::Instance().log[0].toStdString();
}

TEST_F(FineTuningCalibration, MeasuredOffsetsSetTheWorkingValuesOnlyOkStoresThem)
{
    Nudges() = {10, 20, 3, 4};
    ScriptedPrompts::Instance().dialogAnswers.push_back([this](QDialog &d) {
        auto &dialog = static_cast<TPrintFineTune &>(d);
        dialog.show();
        // First cross 1/16" low and 1/32" left; last cross 20/1000" higher than the
        // first and 10/1000" further right.
        Measure(dialog, {QStringLiteral("-31"), QStringLiteral("62"), QStringLiteral("-21"), QStringLiteral("42")});
        EXPECT_EQ(dialog.MeasuredOffsets(), (CalibrationOffsets{-31, 62, -21, 42}));
        Click(dialog, "ComputeButton");
        const PrinterNudges expected{10 - 62, 20 + 31, 3 - (42 - 62) / 9 /* -20/9 rounds to -2 */, 4 - 10 / 2};
        EXPECT_EQ(dialog.WorkingValues(), expected);
        EXPECT_EQ(Shown(dialog, "lTopMarginNudge"), QStringLiteral("Decrease by 52/1000\""));
        EXPECT_EQ(Shown(dialog, "LLeftMarginNudge"), QStringLiteral("Increase by 51/1000\""));
        EXPECT_EQ(Shown(dialog, "LVerticalSpacing"), QStringLiteral("Increase by 5/1000\""));
        EXPECT_EQ(Shown(dialog, "LHorizontalSpacing"), QStringLiteral("Decrease by 1/1000\""));
        // The same measurement again gives the same values: it is taken off the nudges
        // the sheet was printed with, not off the values it has just produced.
        Click(dialog, "ComputeButton");
        EXPECT_EQ(dialog.WorkingValues(), expected);
        EXPECT_EQ(Nudges(), (PrinterNudges{10, 20, 3, 4}));
        Click(dialog, "OKButton");
        return dialog.result();
    });
    EXPECT_TRUE(RunPrinterFineTuning(nullptr, &layout, nullptr));
    EXPECT_EQ(Nudges(), (PrinterNudges{-52, 51, 5, -1}));
}

TEST_F(FineTuningCalibration, MillimetresAndOneColumnLayouts)
{
    TLabelLayoutRecord oneColumn = layout;
    oneColumn.NumberAcross = 1;
    Nudges() = {0, 0, 0, 7};
    TPrintFineTune dialog;
    dialog.SetCalibration(&oneColumn, nullptr);
    dialog.show();
    EXPECT_FALSE(Field(dialog, "LastCrossRight")->isEnabled());
    EXPECT_TRUE(Field(dialog, "LastCrossDown")->isEnabled());

    Type(dialog, "FirstCrossRight", QStringLiteral("-39"));
    dialog.findChild<QComboBox *>(QStringLiteral("MeasureUnit"))->setCurrentIndex(TPrintFineTune::Millimetres);
    // The measurement keeps its length in the new unit.
    EXPECT_NEAR(Field(dialog, "FirstCrossRight")->value(), -0.99, 0.005);
    Type(dialog, "FirstCrossRight", QStringLiteral("1.5"));
    Type(dialog, "FirstCrossDown", QStringLiteral("-0.5"));
    Type(dialog, "LastCrossDown", QStringLiteral("4.07"));
    EXPECT_EQ(dialog.MeasuredOffsets(), (CalibrationOffsets{59, -20, 0, 160}));
    dialog.HorizontalSpacingSpinnerDownClick();
    Click(dialog, "ComputeButton");
    // 160 - (-20) over 9 rows = 20; one column: the horizontal spacing stays as set.
    EXPECT_EQ(dialog.WorkingValues(), (PrinterNudges{20, -59, -20, 8}));

    // Enter in a field computes; it does not close the dialog as Ok.
    Type(dialog, "FirstCrossDown", QStringLiteral("-0.25")); // mm: 10/1000"
    QTest::keyClick(Field(dialog, "FirstCrossDown"), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(dialog.WorkingValues().TopMarginNudge, 10);
    EXPECT_EQ(Nudges(), (PrinterNudges{0, 0, 0, 7}));

    // A huge offset stops at the limit.
    Type(dialog, "FirstCrossDown", QStringLiteral("-25"));
    Click(dialog, "ComputeButton");
    EXPECT_EQ(dialog.WorkingValues().TopMarginNudge, 500);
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
        TSpinButton spin;
        spin.SetClock(std::make_unique<FakeClock>(clock));
        int downs = 0;
        int ups = 0;
        QObject::connect(&spin, &TSpinButton::OnDownClick, [&] { ++downs; });
        QObject::connect(&spin, &TSpinButton::OnUpClick, [&] { ++ups; });
        QTest::mousePress(spin.DownButton(), Qt::LeftButton);
        FakeClock::Advance(clock, c.holdMs);
        QTest::mouseRelease(spin.DownButton(), Qt::LeftButton);
        FakeClock::Advance(clock, 1000); // nothing more after the release
        EXPECT_EQ(downs, c.clicks) << c.holdMs;
        EXPECT_EQ(ups, 0);
    }
}

TEST(SpinButton, ReleaseOutsideTheArrowKeepsOnlyTheRepeats)
{
    FakeClock::State clock;
    TSpinButton spin;
    spin.SetClock(std::make_unique<FakeClock>(clock));
    int ups = 0;
    QObject::connect(&spin, &TSpinButton::OnUpClick, [&] { ++ups; });
    QTest::mousePress(spin.UpButton(), Qt::LeftButton);
    FakeClock::Advance(clock, 450);
    QTest::mouseRelease(spin.UpButton(), Qt::LeftButton, {}, QPoint(-20, -20));
    EXPECT_EQ(ups, 1);
}

} // namespace

TEST_F(FineTuning, DescriptionsReadAsSentences)
{
    TPrintFineTune dialog;
    for (const QLabel *label : dialog.findChildren<QLabel *>()) {
        const QString text = label->text();
        EXPECT_FALSE(text.contains(QStringLiteral(".(")) || text.contains(QStringLiteral("( ")))
            << text.toStdString();
    }
}
