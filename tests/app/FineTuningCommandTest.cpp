#include <QDoubleSpinBox>
#include <QFile>
#include <QFrame>
#include <QPushButton>

#include "MainFormTestFixture.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "printing/PrinterAvailability.h"
#include "printing/TPrintFineTune.h"

namespace {

class FineTuningCommand : public MainFormTest
{
protected:
    void SetUp() override
    {
        MainFormTest::SetUp();
        Start();
        m_prompts.Reset();
    }

    struct Seen
    {
        bool testPrint = false;
        bool measure = false;
    };

    // Opens Printer Fine Tuning from the menu and records what the dialog offers.
    Seen Open(const std::function<void(TPrintFineTune &)> &work = {})
    {
        Seen seen;
        m_prompts.dialogAnswers.push_back([&seen, work](QDialog &d) {
            auto &dialog = static_cast<TPrintFineTune &>(d);
            seen.testPrint = dialog.findChild<QPushButton *>(QStringLiteral("TestPrintButton"))->isEnabled();
            seen.measure = dialog.findChild<QFrame *>(QStringLiteral("MeasurePanel"))->isEnabled();
            if (work)
                work(dialog);
            return dialog.result() ? dialog.result() : int(QDialog::Rejected);
        });
        m_form->mnuPrinterFindtuning->trigger();
        return seen;
    }
};

TEST_F(FineTuningCommand, WithoutAPageThereIsNothingToTestOrMeasure)
{
    ASSERT_FALSE(m_form->PageShown());
    const Seen seen = Open();
    EXPECT_FALSE(seen.testPrint);
    EXPECT_FALSE(seen.measure);
}

TEST_F(FineTuningCommand, ThePageShownIsMeasuredAndOkSavesTheComputedNudges)
{
    NewPage(); // 3 x 10 labels
    m_prompts.Reset();
    const Seen seen = Open([](TPrintFineTune &dialog) {
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("FirstCrossDown"))->setValue(62);
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("LastCrossDown"))->setValue(80);
        dialog.findChild<QDoubleSpinBox *>(QStringLiteral("LastCrossRight"))->setValue(-10);
        dialog.findChild<QPushButton *>(QStringLiteral("ComputeButton"))->click();
        dialog.findChild<QPushButton *>(QStringLiteral("OKButton"))->click();
    });
    EXPECT_TRUE(seen.measure);
    // The test print goes to the current printer, so it is offered when one is there.
    EXPECT_EQ(seen.testPrint, PrinterAvailable());
    EXPECT_EQ(Nudges(), (PrinterNudges{-62, 0, -2, 5}));
    QFile ini(IniFileName());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    EXPECT_TRUE(text.contains("TopMarginNudge=-62")) << text.constData();
    EXPECT_TRUE(text.contains("HorizontalSpacing=5")) << text.constData();
}

} // namespace
