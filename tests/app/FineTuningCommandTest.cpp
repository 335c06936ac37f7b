#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QPushButton>

#include "MainWindowTestFixture.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "printing/PrinterAvailability.h"
#include "printing/FineTuningDialog.h"

namespace {

class FineTuningCommand : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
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
        m_prompts.dialogAnswers.push_back([&seen, work](QDialog &d) {
            auto &dialog = static_cast<FineTuningDialog &>(d);
            seen.testPrint = dialog.findChild<QPushButton *>(QStringLiteral("TestPrintButton"))->isEnabled();
            seen.measure = dialog.findChild<QFrame *>(QStringLiteral("MeasurePanel"))->isEnabled();
            if (work)
                work(dialog);
            return dialog.result() ? dialog.result() : int(QDialog::Rejected);
        });
        control<QAction>(*m_form, "fineTuningAction")->trigger();
        return seen;
    }
};

TEST_F(FineTuningCommand, WithoutAPageThereIsNothingToTestOrMeasure)
{
    ASSERT_FALSE(m_form->isPageShown());
    const Seen seen = open();
    EXPECT_FALSE(seen.testPrint);
    EXPECT_FALSE(seen.measure);
}

TEST_F(FineTuningCommand, ThePageShownIsMeasuredAndOkSavesTheComputedNudges)
{
    newPage(); // 3 x 10 labels
    m_prompts.reset();
    const Seen seen = open([](FineTuningDialog &dialog) {
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("FirstCrossDown"))->setValue(62);
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("LastCrossDown"))->setValue(80);
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("LastCrossRight"))->setValue(-10);
        dialog.findChild<QPushButton *>(QStringLiteral("ComputeButton"))->click();
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    });
    EXPECT_TRUE(seen.measure);
    // The test print goes to the current printer, so it is offered when one is there.
    EXPECT_EQ(seen.testPrint, !printQueues().names.isEmpty());
    EXPECT_EQ(m_form->printerSettings().nudges(), (PrinterNudges{-62, 0, -2, 5}));
    QFile ini(iniFileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("TopMarginNudge=-62")) << text.constData();
    EXPECT_TRUE(text.contains("HorizontalSpacing=5")) << text.constData();
}

} // namespace
