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
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "SheetTestLayouts.h"

namespace {

class SaveFaults : public ::testing::Test
{
protected:
    void SetUp() override
    {
        layouts = testLayoutTable();
        m_page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
        *m_page.cellText(1) = RichText::fromPlainText(QStringLiteral("Saved before"));
        m_page.writeFile(pageFile());
        m_previous = readFileBytes(pageFile());
        ASSERT_FALSE(m_previous.isEmpty());
    }

    // The page changed a little (its file a few hundred bytes, written in one piece) or
    // very much (every label full of text, far larger than the file before it).
    void changePage(bool large)
    {
        QString text = QStringLiteral("Saved later");
        for (int line = 0; large && line < 40; ++line)
            text += QStringLiteral("\nLine %1 of a long address, with some words").arg(line);
        for (int k = 1; k <= (large ? m_page.labelsPerPage() : 1); ++k)
            *m_page.cellText(k) = RichText::fromPlainText(text);
        m_newSize = m_page.writeBytes().size();
    }

    QString pageFile() const { return m_dir.file(QStringLiteral("PAGE.QLN")); }

    void expectPreviousFileIntact()
    {
        EXPECT_EQ(readFileBytes(pageFile()), m_previous);
        LabelPage reader;
        ASSERT_NO_THROW(reader.readFile(pageFile()));
        EXPECT_EQ(reader.cellText(1)->plainText(), QStringLiteral("Saved before"));
    }

    ScopedProgramDirectory m_dir;
    LabelPage m_page;
    LayoutTable layouts;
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
         return fault->active() ? fault : nullptr;
     }},
    {"disk full after a few bytes",
     [](const QString &, qint64) -> std::shared_ptr<void> {
         auto fault = std::make_shared<ScopedFileSizeLimit>(10);
         return fault->active() ? fault : nullptr;
     }},
    {"disk full near the end",
     [](const QString &, qint64 newSize) -> std::shared_ptr<void> {
         auto fault = std::make_shared<ScopedFileSizeLimit>(newSize - 1);
         return fault->active() ? fault : nullptr;
     }},
};

TEST_F(SaveFaults, AFailedWriteNamesTheFileAndLeavesThePreviousOne)
{
    for (const bool large : {false, true}) {
        changePage(large);
        for (const Fault &fault : Faults) {
            SCOPED_TRACE(std::string(fault.name) + (large ? ", large page" : ", small page"));
            {
                const std::shared_ptr<void> active = fault.make(m_dir.filePath(), m_newSize);
                ASSERT_TRUE(active) << "this machine cannot make the fault";
                try {
                    m_page.writeFile(pageFile());
                    ADD_FAILURE() << "the write did not fail";
                } catch (const QuillaneError &error) {
                    EXPECT_EQ(error.message(), QStringLiteral("Cannot create file ") + pageFile());
                }
            }
            expectPreviousFileIntact();
            EXPECT_EQ(filesIn(m_dir.filePath()), QStringList{QStringLiteral("PAGE.QLN")});
        }
    }
    // With the fault gone the same page is written whole.
    m_page.writeFile(pageFile());
    EXPECT_EQ(readFileBytes(pageFile()).size(), m_newSize);
}

TEST_F(SaveFaults, AProgramKilledWhileWritingLeavesThePreviousFile)
{
    for (const bool large : {false, true}) {
        changePage(large);
        // Killed with half the new file written, and with all but its last byte.
        for (const qint64 written : {m_newSize / 2, m_newSize - 1}) {
            SCOPED_TRACE(std::to_string(written) + (large ? " bytes of a large page" : " bytes of a small page"));
            ASSERT_TRUE(runKilledDuringWrite(written, [this] { m_page.writeFile(pageFile()); }));
            expectPreviousFileIntact();
            // Whatever the killed program left behind, no other page file is among it.
            for (const QString &name : filesIn(m_dir.filePath())) {
                if (name != QStringLiteral("PAGE.QLN")) {
                    EXPECT_FALSE(name.endsWith(QStringLiteral(".QLN"), Qt::CaseInsensitive)) << name.toStdString();
                }
            }
        }
    }
    // A child that is not killed writes the whole file.
    EXPECT_FALSE(runKilledDuringWrite(m_newSize, [this] { m_page.writeFile(pageFile()); }));
    EXPECT_EQ(readFileBytes(pageFile()).size(), m_newSize);
}

} // namespace
