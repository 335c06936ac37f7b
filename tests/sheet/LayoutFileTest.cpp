/*
 * Checks the reading and writing of layout table files: a header list holding the integers 1 and
 * 33, then one list per layout with its name and integers. FileBuilder writes such files piece by
 * piece, so each case can make one thing odd. A layout that breaks off ends the table without an
 * error and keeps the layouts read before it, while a damaged header throws.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "common/TestSupport.h"
#include "platform/QuillaneError.h"
#include "page/FilerWriter.h"
#include "page/LayoutTable.h"

namespace {

// Integer i of the record is seed × 100 + i, so records from different seeds differ in every
// integer; seed 3 gives 300, 301, 302 and so on.
LabelLayout layout(const QString &name, int seed)
{
    LabelLayout record;
    record.name = name;
    for (int i = 0; i < LabelLayout::IntegerCount; ++i)
        record.integer(i) = seed * 100 + i;
    return record;
}

// Builds a layout file piece by piece, so each case says what is odd about it.
struct FileBuilder
{
    FilerWriter writer;

    FileBuilder &header()
    {
        writer.writeListBegin();
        writer.writeInteger(1);
        writer.writeInteger(33);
        writer.writeListEnd();
        return *this;
    }
    FileBuilder &full(const LabelLayout &record)
    {
        writer.writeListBegin();
        writeLayoutRecord(writer, record);
        writer.writeListEnd();
        return *this;
    }
    // A layout list with only the name and the first `integers` integers.
    FileBuilder &cut(const QString &name, int integers)
    {
        writer.writeListBegin();
        writer.writeString(name.toLatin1());
        for (int i = 0; i < integers; ++i)
            writer.writeInteger(i);
        // The list is left open, so the file ends inside this layout.
        return *this;
    }
    // These bytes always come after everything the writer holds, whatever order the calls were
    // made in.
    FileBuilder &raw(const QByteArray &bytes)
    {
        m_extra += bytes;
        return *this;
    }
    QByteArray bytes() const { return writer.data() + m_extra; }

private:
    QByteArray m_extra;
};

QStringList names(const LayoutTable &table)
{
    QStringList names;
    // Layouts are numbered from 1 to layoutCount.
    for (int i = 1; i <= table.layoutCount(); ++i)
        names.append(table.layout(i).name);
    return names;
}

TEST(layoutFile, EdgeCases)
{
    const QString name300(300, QLatin1Char('L'));
    LabelLayout odd = layout(QStringLiteral("Odd"), 7);
    odd.paperSize = 7;
    odd.decorationKind = 0;

    // Layout B's list gets one integer past a full record before its end; the expected names show
    // that the table keeps B and reads nothing after it, so C is lost.
    FileBuilder extraInteger;
    extraInteger.header().full(layout(QStringLiteral("A"), 1));
    extraInteger.writer.writeListBegin();
    writeLayoutRecord(extraInteger.writer, layout(QStringLiteral("B"), 2));
    extraInteger.writer.writeInteger(23);
    extraInteger.writer.writeListEnd();
    extraInteger.full(layout(QStringLiteral("C"), 3));

    QByteArray wide = FileBuilder().header().bytes();
    wide += QByteArray::fromHex("01060157" "030500" "0400000000"); // name W, 5 and 0 wide
    // The remaining integers repeat the wide zero from the line above, and then the list ends.
    for (int i = 2; i < LabelLayout::IntegerCount; ++i)
        wide += QByteArray::fromHex("0400000000");
    wide += QByteArray::fromHex("00");

    const struct {
        const char *what;
        QByteArray bytes;
        QStringList names;
    } cases[] = {
        {"header only", FileBuilder().header().bytes(), {}},
        {"third layout cut after its 10th integer",
         FileBuilder().header().full(layout(QStringLiteral("A"), 1)).full(layout(QStringLiteral("B"), 2))
             .cut(QStringLiteral("C"), 10).bytes(),
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"a 23rd integer adds the layout and ends the file", extraInteger.bytes(),
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"300-character name in a long string", FileBuilder().header().full(layout(name300, 1)).bytes(),
         {name300}},
        {"duplicate names are both kept",
         FileBuilder().header().full(layout(QStringLiteral("Same"), 1)).full(layout(QStringLiteral("Same"), 2)).bytes(),
         {QStringLiteral("Same"), QStringLiteral("Same")}},
        {"odd codes load unchanged", FileBuilder().header().full(odd).bytes(), {QStringLiteral("Odd")}},
        {"garbage after the last layout",
         FileBuilder().header().full(layout(QStringLiteral("A"), 1)).raw("\x07junk").bytes(), {QStringLiteral("A")}},
        {"wide integer forms", wide, {QStringLiteral("W")}},
        {"a layout list cut inside its name",
         FileBuilder().header().full(layout(QStringLiteral("A"), 1)).raw(QByteArray::fromHex("010610414243")).bytes(),
         {QStringLiteral("A")}},
    };
    for (const auto &c : cases) {
        const LayoutTable table = readLayoutFile(c.bytes);
        EXPECT_EQ(names(table), c.names) << c.what;
    }

    // Beyond the names, the wide forms must give the right values, and the odd codes must come
    // back equal in every field.
    const LayoutTable wideTable = readLayoutFile(wide);
    EXPECT_EQ(wideTable.layout(1).labelWidth, 5);
    EXPECT_EQ(wideTable.layout(1).labelHeight, 0);
    EXPECT_EQ(readLayoutFile(FileBuilder().header().full(odd).bytes()).layout(1), odd);
}

TEST(layoutFile, DamagedHeadersFailWithTheEncodingMessages)
{
    // An empty or cut header gives the read error; a header with the wrong shape (no list begin, a
    // string, a third integer) gives the property error.
    const struct {
        const char *what;
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"empty file", QByteArray(), "Stream read error"},
        {"header cut", QByteArray::fromHex("010201"), "Stream read error"},
        {"no list begin", QByteArray::fromHex("0202010221" "00"), "Invalid property value"},
        {"string in the header", QByteArray::fromHex("01060141022100"), "Invalid property value"},
        {"three integers", QByteArray::fromHex("0102010221020300"), "Invalid property value"},
    };
    for (const auto &c : cases) {
        try {
            readLayoutFile(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const QuillaneError &error) {
            EXPECT_EQ(error.message(), QString::fromLatin1(c.message)) << c.what;
        }
    }
}

TEST(layoutFile, NothingPastThe50thLayoutIsStored)
{
    FileBuilder builder;
    builder.header();
    for (int i = 1; i <= 53; ++i)
        builder.full(layout(QStringLiteral("L%1").arg(i), i));
    // 53 layouts are written but the table stops at 50, and once full, addLayout returns false and
    // adds nothing.
    const LayoutTable table = readLayoutFile(builder.bytes());
    ASSERT_EQ(table.layoutCount(), 50);
    EXPECT_EQ(table.layout(50).name, QStringLiteral("L50"));
    LayoutTable full = table;
    EXPECT_FALSE(full.addLayout(layout(QStringLiteral("L51"), 51)));
    EXPECT_EQ(full.layoutCount(), 50);
}

TEST(layoutFile, WriteThenReadGivesTheSameTableAndBytes)
{
    LayoutTable table;
    table.addLayout(layout(QStringLiteral("First"), 1));
    // The negative seed checks that negative integers survive the round trip.
    table.addLayout(layout(QStringLiteral("Second"), -400));
    const QByteArray bytes = writeLayoutFile(table);
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("010201022100"));
    const LayoutTable back = readLayoutFile(bytes);
    ASSERT_EQ(back.layoutCount(), 2);
    EXPECT_EQ(back.layout(2), table.layout(2));
    EXPECT_EQ(writeLayoutFile(back), bytes);
}

TEST(layoutFile, FindTakesTheLastMatchInAnyLetterCase)
{
    LayoutTable table;
    table.addLayout(layout(QStringLiteral("TEST"), 1));
    table.addLayout(layout(QStringLiteral("Other"), 2));
    table.addLayout(layout(QStringLiteral("Test"), 3));
    // Two of the three names match "test" in some letter case. labelWidth is the first integer, so
    // a width of 300 shows that the seed-3 record, the last match, was found.
    ASSERT_TRUE(table.find(QStringLiteral("test")));
    EXPECT_EQ(table.find(QStringLiteral("test"))->labelWidth, 300);
    EXPECT_FALSE(table.find(QStringLiteral("missing")));
}

TEST(layoutFile, LoadLLOFileReportsAMissingFileWithItsPath)
{
    ScopedProgramDirectory dir;
    const QString path = dir.file(QStringLiteral("QLNML.LLO"));
    try {
        // The path names a file in the program directory that was never created, and the error
        // must carry that path.
        loadLayoutFile(path);
        ADD_FAILURE() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Cannot open file ") + path);
    }
}

} // namespace
