#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QPrintDialog>
#include <QTest>

#include "../printing/PrintTestSupport.h"
#include "../printing/PrivateCupsServer.h"
#include "MainWindowTestFixture.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "platform/ProgramMode.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printing/PrinterAvailability.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"

namespace {

// The printer Print Page prints on, against a CUPS scheduler of the test's own: queues
// without a default (as on a fresh desktop), no queue at all, queues added and removed
// while the program runs. The machine's scheduler is left alone.
class PrinterQueues : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        m_cups = std::make_unique<PrivateCupsServer>();
        if (!m_cups->whyNot().isEmpty())
            GTEST_SKIP() << m_cups->whyNot().toStdString();
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        m_cups.reset();
    }

    void addQueue(const QString &name) { ASSERT_TRUE(m_cups->addQueue(name)) << m_cups->whyNot().toStdString(); }
    // The window started, with a new page whose label 1 reads "Letterhead".
    void startWithPage()
    {
        start();
        newPage();
        QTest::keyClicks(m_window->editor(), QStringLiteral("Letterhead"));
        m_prompts.reset();
    }
    void restart()
    {
        m_prompts.yesNoCancelAnswers = {0};
        m_window->close();
        m_window.reset();
        startWithPage();
    }
    QString storedQueue() const
    {
        return ProfileFile(iniFileName()).readString(QStringLiteral("Printer"), QStringLiteral("Queue"), QString());
    }
    // Print Page with every label chosen; the printer its label selection named.
    QString printPage()
    {
        QString shown;
        m_prompts.dialogAnswers.push_back([&shown](QDialog &d) {
            auto &dialog = dynamic_cast<LabelSelectionDialog &>(d);
            shown = dialog.printerLabel()->isHidden() ? QStringLiteral("(hidden)") : dialog.printerLabel()->text();
            dialog.printChosen();
            return dialog.result();
        });
        control<QAction>(*m_window, "printPageAction")->trigger();
        return shown;
    }
    // The text of every job waiting in the queue.
    QStringList printed(const QString &queue)
    {
        QStringList texts;
        for (const QString &document : m_cups->waitingDocuments(queue))
            texts.append(pdfPlainText(document));
        return texts;
    }

    std::unique_ptr<PrivateCupsServer> m_cups;
};

TEST_F(PrinterQueues, WithoutADefaultPrintPagePrintsOnTheQueueLastUsedElseTheFirst)
{
    addQueue(QStringLiteral("Office"));
    addQueue(QStringLiteral("Hallway"));
    startWithPage();
    EXPECT_TRUE(control<QAction>(*m_window, "printPageAction")->isEnabled());
    EXPECT_TRUE(control<QAbstractButton>(*m_window, "printButton")->isEnabled());
    EXPECT_EQ(m_window->printerQueue(), QStringLiteral("Hallway"));
    EXPECT_EQ(printPage(), QStringLiteral("Printer: Hallway"));
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Dialog: Labels Print")});
    EXPECT_EQ(printed(QStringLiteral("Hallway")), QStringList{QStringLiteral("Letterhead")});
    EXPECT_EQ(storedQueue(), QStringLiteral("Hallway"));

    // The next start prints where the last print went, until the system names a default.
    ProfileFile(iniFileName()).writeString(QStringLiteral("Printer"), QStringLiteral("Queue"), QStringLiteral("Office"));
    restart();
    EXPECT_EQ(printPage(), QStringLiteral("Printer: Office"));
    EXPECT_EQ(printed(QStringLiteral("Office")), QStringList{QStringLiteral("Letterhead")});

    ASSERT_TRUE(m_cups->setDefault(QStringLiteral("Hallway"))) << m_cups->whyNot().toStdString();
    restart();
    EXPECT_EQ(printPage(), QStringLiteral("Printer: Hallway"));
    EXPECT_EQ(printed(QStringLiteral("Hallway")).size(), 2);
}

// Print Setup opens on the queue printed on, by name; a queue chosen there is printed on
// from then on and kept for the next start.
TEST_F(PrinterQueues, PrintSetupShowsTheQueueAndKeepsTheOneChosen)
{
    addQueue(QStringLiteral("Office"));
    addQueue(QStringLiteral("Hallway"));
    startWithPage();
    QString shown;
    m_prompts.dialogAnswers.push_back([&shown](QDialog &d) {
        auto *printers = d.findChild<QComboBox *>(QStringLiteral("printers"));
        if (!printers) {
            ADD_FAILURE() << "the printer dialog has no printer list";
            return int(QDialog::Rejected);
        }
        shown = printers->currentText();
        printers->setCurrentIndex(printers->findText(QStringLiteral("Office")));
        d.accept();
        return d.result();
    });
    control<QAction>(*m_window, "printSetupAction")->trigger();
    EXPECT_EQ(shown, QStringLiteral("Hallway"));
    EXPECT_EQ(m_window->printerQueue(), QStringLiteral("Office"));
    EXPECT_EQ(storedQueue(), QStringLiteral("Office"));
    EXPECT_EQ(printPage(), QStringLiteral("Printer: Office"));
    EXPECT_EQ(printed(QStringLiteral("Office")), QStringList{QStringLiteral("Letterhead")});

    restart();
    EXPECT_EQ(m_window->printerQueue(), QStringLiteral("Office"));
}

// Without any queue Print Page is still offered and says why it cannot print; a queue
// added, or the one printed on removed, while the program runs counts at the next print.
TEST_F(PrinterQueues, PrintPageSaysWhenThereIsNoQueueAndFindsOnesAddedLater)
{
    startWithPage();
    EXPECT_EQ(m_window->printerQueue(), QString());
    EXPECT_TRUE(control<QAction>(*m_window, "printPageAction")->isEnabled());
    control<QAction>(*m_window, "printPageAction")->trigger();
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Inform: ") + noPrinterMessage()});
    EXPECT_TRUE(m_window->isEditorShown()) << "nothing else happened";
    m_prompts.reset();
    control<QAction>(*m_window, "printSetupAction")->trigger();
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Inform: ") + noPrinterMessage()});

    addQueue(QStringLiteral("Office"));
    m_prompts.reset();
    EXPECT_EQ(printPage(), QStringLiteral("Printer: Office"));
    EXPECT_EQ(printed(QStringLiteral("Office")), QStringList{QStringLiteral("Letterhead")});

    addQueue(QStringLiteral("Hallway"));
    ASSERT_TRUE(m_cups->removeQueue(QStringLiteral("Office"))) << m_cups->whyNot().toStdString();
    EXPECT_EQ(printPage(), QStringLiteral("Printer: Hallway"));
    EXPECT_EQ(printed(QStringLiteral("Hallway")), QStringList{QStringLiteral("Letterhead")});
}

} // namespace
