#include <gtest/gtest.h>

#include <QFile>
#include <QTextDocument>

#include "common/TestSupport.h"
#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "richtext/RtfWriter.h"
#include "sheet/FilerWriter.h"
#include "sheet/LabelPageFile.h"
#include "sheet/TQLNPagePanel.h"
#include "SheetTestLayouts.h"

namespace {

const QByteArray kEmptyCell = QByteArray("\x01TPF0\x0DTWPRtfStorage\x00\x00\x00\x00", 23);

class PageFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel.SetScreenPixelsPerInch(96);
        panel.SetLayoutTable(TestLayoutTable());
        panel.ApplyLayout(QStringLiteral("Test"), false);
    }

    static QByteArray LayoutList(const TLabelLayoutRecord &layout)
    {
        FilerWriter writer;
        writer.WriteListBegin();
        WriteLayoutRecord(writer, layout);
        writer.WriteListEnd();
        return writer.Data();
    }

    TQLNPagePanel panel;
};

TEST_F(PageFile, EmptyPageIsHeaderLayoutAndThirty23ByteCells)
{
    const QByteArray bytes = panel.WriteLabelPage();
    const QByteArray layout = LayoutList(ThirtyUp());
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("010201022100"));
    EXPECT_EQ(bytes.mid(6, 4), QByteArray::fromHex("01060454")); // list, string 06 04, "T"
    ASSERT_EQ(bytes.size(), 6 + layout.size() + 30 * 23);
    EXPECT_EQ(bytes.mid(6, layout.size()), layout);
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(bytes.mid(6 + layout.size() + 23 * k, 23), kEmptyCell) << k + 1;
}

TEST_F(PageFile, ACellWithTextStoresItsRtfAndFourZeroBytes)
{
    *panel.CellText(2) = RichText::FromPlainText(QStringLiteral("Jane Doe\n12 Main Street"));
    const QByteArray bytes = panel.WriteLabelPage();
    const int start = 6 + LayoutList(ThirtyUp()).size() + 23; // the second cell list
    const QByteArray head = QByteArray("\x01TPF0\x0DTWPRtfStorage\x00\x0CRtfText.Data\x0A", 34);
    ASSERT_EQ(bytes.mid(start, head.size()), head);
    const QByteArray lengthBytes = bytes.mid(start + head.size(), 4);
    const quint32 n = quint8(lengthBytes[0]) | quint8(lengthBytes[1]) << 8 | quint8(lengthBytes[2]) << 16
                      | quint32(quint8(lengthBytes[3])) << 24;
    const QByteArray value = bytes.mid(start + head.size() + 4, n);
    EXPECT_EQ(value, RtfWriter::Write(*panel.CellText(2)) + QByteArray(4, '\0'));
    EXPECT_TRUE(value.startsWith("{\\rtf1\\ansi\\deff0\\deftab720"));
    // property list end, child list end, cell list end, then cell 3
    EXPECT_EQ(bytes.mid(start + head.size() + 4 + n, 3), QByteArray(3, '\0'));
    EXPECT_EQ(bytes.mid(start + head.size() + 4 + n + 3, 23), kEmptyCell);
}

TEST_F(PageFile, RoundTripRestoresLayoutTextAndBytes)
{
    TLabelLayoutRecord custom = ThirtyUp(QStringLiteral("Not in any table"));
    custom.Reserved16 = -7;
    custom.Reserved18 = 1234;
    custom.Reserved21 = 70000;
    custom.Reserved22 = -70000;
    custom.NumberDown = 2;
    QByteArray bytes = LabelPageFile::Write(custom, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    panel.ReadLabelPage(bytes);
    EXPECT_EQ(panel.CurrentLayout(), custom);
    EXPECT_EQ(panel.LabelsPerPage(), 6);

    *panel.CellText(1) = RichText::FromPlainText(QStringLiteral("First line\nSecond line"));
    *panel.CellText(6) = RichText::FromPlainText(QStringLiteral("Last"));
    bytes = panel.WriteLabelPage();
    TQLNPagePanel other;
    other.ReadLabelPage(bytes);
    EXPECT_EQ(other.CurrentLayout(), custom);
    EXPECT_EQ(other.CellText(1)->PlainText(), QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(other.CellText(6)->PlainText(), QStringLiteral("Last"));
    EXPECT_TRUE(other.CellText(3)->IsEmpty());
    EXPECT_EQ(other.WriteLabelPage(), bytes);
}

TEST_F(PageFile, ToleratedVariations)
{
    const QByteArray valid = panel.WriteLabelPage();
    QByteArray otherHeader = valid;
    otherHeader.replace(0, 6, QByteArray::fromHex("0104ffffff7f030001" "00"));
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"header integers other than 1 and 33", otherHeader},
        {"extra bytes after the last cell", valid + QByteArray("\x07garbage")},
    };
    for (const auto &c : cases) {
        TQLNPagePanel reader;
        EXPECT_NO_THROW(reader.ReadLabelPage(c.bytes)) << c.what;
        EXPECT_EQ(reader.LabelsPerPage(), 30) << c.what;
    }
}

TEST_F(PageFile, DamagedPagesFailAndLeaveThePageAsItWas)
{
    *panel.CellText(1) = RichText::FromPlainText(QStringLiteral("keep me"));
    const QByteArray valid = panel.WriteLabelPage();
    const int cellsStart = 6 + LayoutList(ThirtyUp()).size();

    QByteArray tooBig = LabelPageFile::Write(TestLayoutTable().Layout(3), {});
    QByteArray otherProperty = valid.left(cellsStart)
                               + QByteArray("\x01TPF0\x0DTWPRtfStorage\x00\x04Text\x06\x01x\x00\x00\x00", 29);

    const struct {
        const char *what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"empty file", QByteArray(), QStringLiteral("Stream read error")},
        {"cut inside the 5th cell list", valid.left(valid.size() - 26 * 23 + 10), QStringLiteral("Stream read error")},
        {"no layout list", valid.left(6) + QByteArray("\x02\x05", 2), QStringLiteral("Invalid property value")},
        {"a cell that is not a component stream",
         valid.left(valid.size() - 23) + QByteArray("\x01TPX0", 5) + QByteArray(18, '\0'),
         QStringLiteral("Invalid stream format")},
        {"a property other than the text", otherProperty, QStringLiteral("Invalid property value")},
    };
    for (const auto &c : cases) {
        try {
            panel.ReadLabelPage(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const QuillaneError &error) {
            EXPECT_EQ(error.Message(), c.message) << c.what;
        }
        EXPECT_EQ(panel.LayoutDescription(), QStringLiteral("Test")) << c.what;
        ASSERT_EQ(panel.LabelsPerPage(), 30) << c.what;
        EXPECT_EQ(panel.CellText(1)->PlainText(), QStringLiteral("keep me")) << c.what;
    }

    try {
        panel.ReadLabelPage(tooBig);
        ADD_FAILURE() << "a 210-cell page opened";
    } catch (const QuillaneError &error) {
        EXPECT_TRUE(error.Message().contains(QStringLiteral("210"))) << error.what();
    }
    EXPECT_EQ(panel.LabelsPerPage(), 30);
}

TEST_F(PageFile, EveryPrefixOfAValidPageOpensOrFailsCleanly)
{
    *panel.CellText(1) = RichText::FromPlainText(QStringLiteral("Some text"));
    *panel.CellText(30) = RichText::FromPlainText(QStringLiteral("More"));
    const QByteArray valid = panel.WriteLabelPage();
    int opened = 0;
    for (int length = 0; length <= valid.size(); ++length) {
        TQLNPagePanel reader;
        try {
            reader.ReadLabelPage(valid.left(length));
            ++opened;
            EXPECT_EQ(reader.LabelsPerPage(), 30);
        } catch (const QuillaneError &error) {
            EXPECT_FALSE(error.Message().isEmpty());
            EXPECT_EQ(reader.LabelsPerPage(), 0);
        }
    }
    EXPECT_EQ(opened, 1); // only the whole file
}

TEST_F(PageFile, FilesAreWrittenWholeOrNotAtAll)
{
    ScopedProgramDirectory dir;
    const QString path = dir.File(QStringLiteral("PAGE.QLN"));
    *panel.CellText(4) = RichText::FromPlainText(QStringLiteral("on disk"));
    panel.WriteLabelPageFile(path);
    TQLNPagePanel reader;
    reader.ReadLabelPageFile(path);
    EXPECT_EQ(reader.CellText(4)->PlainText(), QStringLiteral("on disk"));

    const QString nowhere = dir.File(QStringLiteral("missing/PAGE.QLN"));
    try {
        panel.WriteLabelPageFile(nowhere);
        ADD_FAILURE() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot create file ") + nowhere);
    }
    try {
        reader.ReadLabelPageFile(nowhere);
        ADD_FAILURE() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot open file ") + nowhere);
    }
}

} // namespace
