/*
 * Checks the bytes of a saved label page and how reading one copes or fails. A page is written as
 * a six-byte header, then the list that the layout record makes through FilerWriter, then one list
 * per cell. layoutList rebuilds that layout list separately, so the tests can work out where each
 * cell starts. Failed reads must throw QuillaneError with a set message and leave the page they
 * were given as it was; file writes and reads report the path they could not use.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTextDocument>

#include "common/TestSupport.h"
#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "richtext/RtfWriter.h"
#include "page/FilerWriter.h"
#include "page/LabelPageFile.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"
#include "SheetTestLayouts.h"

namespace {

// The 23 bytes that an empty cell is written as; the tests find cells by stepping through the file
// in units of this size.
const QByteArray EmptyCell = QByteArray("\x01TPF0\x0DTWPRtfStorage\x00\x00\x00\x00", 23);

class PageFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        panel.setScreenPixelsPerInch(96);
        layouts = testLayoutTable();
        page.applyLayoutNamed(layouts, QStringLiteral("Test"), false);
    }

    // Wraps one layout record in a list the way the page file holds it, which gives both the
    // expected bytes and the length to skip to reach the first cell.
    static QByteArray layoutList(const LabelLayout &layout)
    {
        FilerWriter writer;
        writer.writeListBegin();
        writeLayoutRecord(writer, layout);
        writer.writeListEnd();
        return writer.data();
    }

    LabelPage page;
    // Declared after page because members are built in declaration order, so the panel gets the
    // address of a page that is already constructed.
    PagePanel panel{&page};
    LayoutTable layouts;
};

TEST_F(PageFile, EmptyPageIsHeaderLayoutAndThirty23ByteCells)
{
    const QByteArray bytes = page.writeBytes();
    const QByteArray layout = layoutList(thirtyUp());
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("010201022100"));
    EXPECT_EQ(bytes.mid(6, 4), QByteArray::fromHex("01060454")); // list, string 06 04, "T"
    // Six header bytes, then the layout list, then 30 cells of 23 bytes each (690 bytes), and
    // nothing else.
    ASSERT_EQ(bytes.size(), 6 + layout.size() + 30 * 23);
    EXPECT_EQ(bytes.mid(6, layout.size()), layout);
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(bytes.mid(6 + layout.size() + 23 * k, 23), EmptyCell) << k + 1;
}

TEST_F(PageFile, ACellWithTextStoresItsRtfAndFourZeroBytes)
{
    *page.cellText(2) = RichText::fromPlainText(QStringLiteral("Jane Doe\n12 Main Street"));
    const QByteArray bytes = page.writeBytes();
    // Skips the header, the layout list and cell 1's 23 bytes to land on cell 2.
    const int start = 6 + layoutList(thirtyUp()).size() + 23; // the second cell list
    const QByteArray head = QByteArray("\x01TPF0\x0DTWPRtfStorage\x00\x0CRtfText.Data\x0A", 34);
    ASSERT_EQ(bytes.mid(start, head.size()), head);
    const QByteArray lengthBytes = bytes.mid(start + head.size(), 4);
    // The four bytes before the value give its length, lowest byte first.
    const quint32 n = quint8(lengthBytes[0]) | quint8(lengthBytes[1]) << 8 | quint8(lengthBytes[2]) << 16
                      | quint32(quint8(lengthBytes[3])) << 24;
    const QByteArray value = bytes.mid(start + head.size() + 4, n);
    // The stored value is the RTF writer's output followed by four zero bytes, and the length read
    // above counts those four.
    EXPECT_EQ(value, RtfWriter::write(*page.cellText(2)) + QByteArray(4, '\0'));
    EXPECT_TRUE(value.startsWith("{\\rtf1\\ansi\\deff0\\deftab720"));
    // property list end, child list end, cell list end, then cell 3
    EXPECT_EQ(bytes.mid(start + head.size() + 4 + n, 3), QByteArray(3, '\0'));
    EXPECT_EQ(bytes.mid(start + head.size() + 4 + n + 3, 23), EmptyCell);
}

TEST_F(PageFile, RoundTripRestoresLayoutTextAndBytes)
{
    LabelLayout custom = thirtyUp(QStringLiteral("Not in any table"));
    custom.shape = -7;
    custom.cornerRadius = 1234;
    custom.reserved21 = 70000;
    custom.reserved22 = -70000;
    custom.numberDown = 2;
    // thirtyUp is three across, so numberDown 2 makes 3 × 2 = 6 cells, one for each entry of the
    // six-entry list; the odd shape, corner and reserved values must all survive the read.
    QByteArray bytes = LabelPageFile::write(custom, {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr});
    page.readBytes(bytes);
    EXPECT_EQ(page.layout(), custom);
    EXPECT_EQ(page.labelsPerPage(), 6);

    *page.cellText(1) = RichText::fromPlainText(QStringLiteral("First line\nSecond line"));
    *page.cellText(6) = RichText::fromPlainText(QStringLiteral("Last"));
    bytes = page.writeBytes();
    LabelPage other;
    other.readBytes(bytes);
    EXPECT_EQ(other.layout(), custom);
    EXPECT_EQ(other.cellText(1)->plainText(), QStringLiteral("First line\nSecond line"));
    EXPECT_EQ(other.cellText(6)->plainText(), QStringLiteral("Last"));
    EXPECT_TRUE(other.cellText(3)->isEmpty());
    // Writing what was read must give the same bytes, so nothing is lost or reordered on the way
    // through.
    EXPECT_EQ(other.writeBytes(), bytes);
}

TEST_F(PageFile, ToleratedVariations)
{
    const QByteArray valid = page.writeBytes();
    QByteArray otherHeader = valid;
    // Keeps the rest of the page but swaps the six header bytes for a header that holds other
    // integers.
    otherHeader.replace(0, 6, QByteArray::fromHex("0104ffffff7f030001" "00"));
    const struct {
        const char *what;
        QByteArray bytes;
    } cases[] = {
        {"header integers other than 1 and 33", otherHeader},
        {"extra bytes after the last cell", valid + QByteArray("\x07garbage")},
    };
    for (const auto &c : cases) {
        LabelPage reader;
        EXPECT_NO_THROW(reader.readBytes(c.bytes)) << c.what;
        EXPECT_EQ(reader.labelsPerPage(), 30) << c.what;
    }
}

TEST_F(PageFile, DamagedPagesFailAndLeaveThePageAsItWas)
{
    *page.cellText(1) = RichText::fromPlainText(QStringLiteral("keep me"));
    const QByteArray valid = page.writeBytes();
    const int cellsStart = 6 + layoutList(thirtyUp()).size();

    QByteArray tooBig = LabelPageFile::write(testLayoutTable().layout(3), {});
    // Keeps everything before cell 1 and puts there a cell whose only property is named Text
    // instead of the RTF data property.
    QByteArray otherProperty = valid.left(cellsStart)
                               + QByteArray("\x01TPF0\x0DTWPRtfStorage\x00\x04Text\x06\x01x\x00\x00\x00", 29);

    // Cell 1 holds text, so only cells 2 to 30 are 23 bytes each. Cutting 26 × 23 bytes from the
    // end leaves cells 1 to 4 whole, and the +10 reaches 10 bytes into cell 5. The last case swaps
    // cell 30 for 23 bytes with a different lead.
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
            page.readBytes(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const QuillaneError &error) {
            EXPECT_EQ(error.message(), c.message) << c.what;
        }
        // Each failure must leave the layout, the cell count and cell 1's text as they were before
        // the read.
        EXPECT_EQ(page.layoutDescription(), QStringLiteral("Test")) << c.what;
        ASSERT_EQ(page.labelsPerPage(), 30) << c.what;
        EXPECT_EQ(page.cellText(1)->plainText(), QStringLiteral("keep me")) << c.what;
    }

    // Layout 3 of the test table, written with no cell texts, is refused for its size; the message
    // must carry the count 210, and the page keeps its 30 cells.
    try {
        page.readBytes(tooBig);
        ADD_FAILURE() << "a 210-cell page opened";
    } catch (const QuillaneError &error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral("210"))) << error.what();
    }
    EXPECT_EQ(page.labelsPerPage(), 30);
}

TEST_F(PageFile, EveryPrefixOfAValidPageOpensOrFailsCleanly)
{
    *page.cellText(1) = RichText::fromPlainText(QStringLiteral("Some text"));
    *page.cellText(30) = RichText::fromPlainText(QStringLiteral("More"));
    const QByteArray valid = page.writeBytes();
    int opened = 0;
    // Tries every length from 0 up to the whole file. Each shorter prefix must throw a non-empty
    // message and leave the fresh reader with 0 cells.
    for (int length = 0; length <= valid.size(); ++length) {
        LabelPage reader;
        try {
            reader.readBytes(valid.left(length));
            ++opened;
            EXPECT_EQ(reader.labelsPerPage(), 30);
        } catch (const QuillaneError &error) {
            EXPECT_FALSE(error.message().isEmpty());
            EXPECT_EQ(reader.labelsPerPage(), 0);
        }
    }
    EXPECT_EQ(opened, 1); // only the whole file
}

TEST_F(PageFile, FilesAreWrittenWholeOrNotAtAll)
{
    ScopedProgramDirectory dir;
    const QString path = dir.file(QStringLiteral("PAGE.QLN"));
    *page.cellText(4) = RichText::fromPlainText(QStringLiteral("on disk"));
    page.writeFile(path);
    LabelPage reader;
    reader.readFile(path);
    EXPECT_EQ(reader.cellText(4)->plainText(), QStringLiteral("on disk"));

    // Uses a folder that is not there: the write must fail with the create message and the read
    // with the open message, each ending in that path.
    const QString nowhere = dir.file(QStringLiteral("missing/PAGE.QLN"));
    try {
        page.writeFile(nowhere);
        ADD_FAILURE() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot create file ") + nowhere);
    }
    try {
        reader.readFile(nowhere);
        ADD_FAILURE() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot open file ") + nowhere);
    }
}

} // namespace
