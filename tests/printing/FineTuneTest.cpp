#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <map>

#include "platform/Help.h"
#include "platform/PrinterNudges.h"
#include "printing/PrintCommands.h"
#include "printing/TPrintFineTune.h"
#include "printing/TSpinButton.h"
#include "common/TestSupport.h"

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
