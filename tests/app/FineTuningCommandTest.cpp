/*
 * Tests the Printer Fine Tuning menu command. The fixture's open() queues a scripted answer for
 * the next dialog, triggers the menu action, and records whether the dialog enabled its test-print
 * button and its measurement panel, then runs any extra steps the test supplies. One test checks
 * that neither is offered before a page exists; the other enters measurements, computes, accepts
 * with OK, and checks the saved nudges.
 */
#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QPushButton>

#include "MainWindowTestFixture.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "platform/ProgramMode.h"
#include "printing/PrinterAvailability.h"
#include "printdialogs/FineTuningDialog.h"

namespace {

class FineTuningCommand : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        // Clears whatever start() left in the prompts, so a test begins with no queued answers.
        m_prompts.reset();
    }

    struct Seen
    {
        bool testPrint = false;
        bool measure = false;
    };

    // Opens Printer Fine Tuning from the menu and records what the dialog offers.
    Seen open(const std::function<void(FineTuningDialog &)> &work = {})
    {
        Seen seen;
        // The answer runs inside trigger() below, so seen is filled before open() returns.
        m_prompts.dialogAnswers.push_back([&seen, work](QDialog &d) {
            auto &dialog = static_cast<FineTuningDialog &>(d);
            seen.testPrint = dialog.findChild<QPushButton *>(QStringLiteral("testPrintButton"))->isEnabled();
            seen.measure = dialog.findChild<QFrame *>(QStringLiteral("measurePanel"))->isEnabled();
            if (work)
                work(dialog);
            // If a button such as OK already closed the dialog, its result is kept; otherwise the
            // dialog counts as cancelled.
            return dialog.result() ? dialog.result() : int(QDialog::Rejected);
        });
        control<QAction>(*m_window, "fineTuningAction")->trigger();
        return seen;
    }
};

TEST_F(FineTuningCommand, WithoutAPageThereIsNothingToTestOrMeasure)
{
    ASSERT_FALSE(m_window->isPageShown());
    const Seen seen = open();
    EXPECT_FALSE(seen.testPrint);
    EXPECT_FALSE(seen.measure);
}

TEST_F(FineTuningCommand, ThePageShownIsMeasuredAndOkSavesTheComputedNudges)
{
    newPage(); // 3 x 10 labels
    // newPage() answers its own dialogs, so the prompts are cleared again before the fine-tuning
    // dialog.
    m_prompts.reset();
    const Seen seen = open([](FineTuningDialog &dialog) {
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("firstCrossDown"))->setValue(62);
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("lastCrossDown"))->setValue(80);
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("lastCrossRight"))->setValue(-10);
        dialog.findChild<QPushButton *>(QStringLiteral("computeButton"))->click();
        dialog.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
    });
    EXPECT_TRUE(seen.measure);
    // The test print goes to the current printer, so it is offered when one is there.
    EXPECT_EQ(seen.testPrint, !printQueues().names.isEmpty());
    // The expected nudges are what Compute derives from the three values entered above.
    EXPECT_EQ(m_window->printerSettings().nudges(), (PrinterNudges{-62, 0, -2, 5}));
    QFile ini(iniFileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("TopMarginNudge=-62")) << text.constData();
    EXPECT_TRUE(text.contains("HorizontalSpacing=5")) << text.constData();
}

} // namespace
