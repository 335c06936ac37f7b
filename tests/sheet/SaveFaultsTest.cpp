// Writing a label page file that fails part-way: the file saved before stays exactly as
// it was, and nothing is left under the page's name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <functional>
#include <memory>
#include <string>

#include "common/FaultInjection.h"
#include "common/TestSupport.h"
#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "sheet/TQLNPagePanel.h"
#include "SheetTestLayouts.h"

namespace {

class SaveFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_panel.SetLayoutTable(TestLayoutTable());
        m_panel.ApplyLayout(QStringLiteral("Test"), false);
        *m_panel.CellText(1) = RichText::FromPlainText(QStringLiteral("Saved before"));
        m_panel.WriteLabelPageFile(Page());
        m_previous = ReadFileBytes(Page());
        ASSERT_FALSE(m_previous.isEmpty());
    }

    // The page changed a little (its file a few hundred bytes, written in one piece) or
    // very much (every label full of text, far larger than the file before it).
    void ChangePage(bool large)
    {
        QString text = QStringLiteral("Saved later");
        for (int line = 0; large && line < 40; ++line)
            text += QStringLiteral("\nLine %1 of a long address, with some words").arg(line);
        for (int k = 1; k <= (large ? m_panel.LabelsPerPage() : 1); ++k)
            *m_panel.CellText(k) = RichText::FromPlainText(text);
        m_newSize = m_panel.WriteLabelPage().size();
    }

    QString Page() const { return m_dir.File(QStringLiteral("PAGE.QLN")); }

    void ExpectPreviousFileIntact()
    {
        EXPECT_EQ(ReadFileBytes(Page()), m_previous);
        TQLNPagePanel reader;
        ASSERT_NO_THROW(reader.ReadLabelPageFile(Page()));
        EXPECT_EQ(reader.CellText(1)->PlainText(), QStringLiteral("Saved before"));
    }

    ScopedProgramDirectory m_dir;
    TQLNPagePanel m_panel;
    QByteArray m_previous;
    qint64 m_newSize = 0;
};

struct Fault
{
    const char *name;
    std::function<std::shared_ptr<void>(const QString &folder, qint64 newSize)> make;
};

const Fault Faults[] = {
    {"folder refuses new files",
     [](const QString &folder, qint64) -> std::shared_ptr<void> {
         auto fault = std::make_shared<ScopedReadOnlyFolder>(folder);
         return fault->Active() ? fault : nullptr;
     }},
    {"disk full after a few bytes",
     [](const QString &, qint64) -> std::shared_ptr<void> {
         auto fault = std::make_shared<ScopedFileSizeLimit>(10);
         return fault->Active() ? fault : nullptr;
     }},
    {"disk full near the end",
     [](const QString &, qint64 newSize) -> std::shared_ptr<void> {
         auto fault = std::make_shared<ScopedFileSizeLimit>(newSize - 1);
         return fault->Active() ? fault : nullptr;
     }},
};

TEST_F(SaveFaults, AFailedWriteNamesTheFileAndLeavesThePreviousOne)
{
    for (const bool large : {false, true}) {
        ChangePage(large);
        for (const Fault &fault : Faults) {
            SCOPED_TRACE(std::string(fault.name) + (large ? ", large page" : ", small page"));
            {
                const std::shared_ptr<void> active = fault.make(m_dir.Path(), m_newSize);
                ASSERT_TRUE(active) << "this machine cannot make the fault";
                try {
                    m_panel.WriteLabelPageFile(Page());
                    ADD_FAILURE() << "the write did not fail";
                } catch (const QuillaneError &error) {
                    EXPECT_EQ(error.Message(), QStringLiteral("Cannot create file ") + Page());
                }
            }
            ExpectPreviousFileIntact();
            EXPECT_EQ(FilesIn(m_dir.Path()), QStringList{QStringLiteral("PAGE.QLN")});
        }
    }
    // With the fault gone the same page is written whole.
    m_panel.WriteLabelPageFile(Page());
    EXPECT_EQ(ReadFileBytes(Page()).size(), m_newSize);
}

TEST_F(SaveFaults, AProgramKilledWhileWritingLeavesThePreviousFile)
{
    for (const bool large : {false, true}) {
        ChangePage(large);
        // Killed with half the new file written, and with all but its last byte.
        for (const qint64 written : {m_newSize / 2, m_newSize - 1}) {
            SCOPED_TRACE(std::to_string(written) + (large ? " bytes of a large page" : " bytes of a small page"));
            ASSERT_TRUE(RunKilledDuringWrite(written, [this] { m_panel.WriteLabelPageFile(Page()); }));
            ExpectPreviousFileIntact();
            // Whatever the killed program left behind, no other page file is among it.
            for (const QString &name : FilesIn(m_dir.Path())) {
                if (name != QStringLiteral("PAGE.QLN")) {
                    EXPECT_FALSE(name.endsWith(QStringLiteral(".QLN"), Qt::CaseInsensitive)) << name.toStdString();
                }
            }
        }
    }
    // A child that is not killed writes the whole file.
    EXPECT_FALSE(RunKilledDuringWrite(m_newSize, [this] { m_panel.WriteLabelPageFile(Page()); }));
    EXPECT_EQ(ReadFileBytes(Page()).size(), m_newSize);
}

} // namespace
