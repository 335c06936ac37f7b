#include <gtest/gtest.h>

#include <QFile>

#include "common/TestSupport.h"
#include "platform/QuillaneError.h"
#include "sheet/FilerWriter.h"
#include "sheet/TLabelLayoutTable.h"

namespace {

TLabelLayoutRecord Layout(const QString &name, int seed)
{
    TLabelLayoutRecord record;
    record.LayoutName = name;
    for (int i = 0; i < TLabelLayoutRecord::IntegerCount; ++i)
        record.Integer(i) = seed * 100 + i;
    return record;
}

// Builds a layout file piece by piece, so each case says what is odd about it.
struct FileBuilder
{
    FilerWriter writer;

    FileBuilder &Header()
    {
        writer.WriteListBegin();
        writer.WriteInteger(1);
        writer.WriteInteger(33);
        writer.WriteListEnd();
        return *this;
    }
    FileBuilder &Full(const TLabelLayoutRecord &record)
    {
        writer.WriteListBegin();
        WriteLayoutRecord(writer, record);
        writer.WriteListEnd();
        return *this;
    }
    // A layout list with only the name and the first `integers` integers.
    FileBuilder &Cut(const QString &name, int integers)
    {
        writer.WriteListBegin();
        writer.WriteString(name.toLatin1());
        for (int i = 0; i < integers; ++i)
            writer.WriteInteger(i);
        return *this;
    }
    FileBuilder &Raw(const QByteArray &bytes)
    {
        m_extra += bytes;
        return *this;
    }
    QByteArray Bytes() const { return writer.Data() + m_extra; }

private:
    QByteArray m_extra;
};

QStringList Names(const TLabelLayoutTable &table)
{
    QStringList names;
    for (int i = 1; i <= table.LayoutCount(); ++i)
        names.append(table.Layout(i).LayoutName);
    return names;
}

TEST(LayoutFile, EdgeCases)
{
    const QString name300(300, QLatin1Char('L'));
    TLabelLayoutRecord odd = Layout(QStringLiteral("Odd"), 7);
    odd.PaperSize = 7;
    odd.DecorationKind = 0;

    FileBuilder extraInteger;
    extraInteger.Header().Full(Layout(QStringLiteral("A"), 1));
    extraInteger.writer.WriteListBegin();
    WriteLayoutRecord(extraInteger.writer, Layout(QStringLiteral("B"), 2));
    extraInteger.writer.WriteInteger(23);
    extraInteger.writer.WriteListEnd();
    extraInteger.Full(Layout(QStringLiteral("C"), 3));

    QByteArray wide = FileBuilder().Header().Bytes();
    wide += QByteArray::fromHex("01060157" "030500" "0400000000"); // name W, 5 and 0 wide
    for (int i = 2; i < TLabelLayoutRecord::IntegerCount; ++i)
        wide += QByteArray::fromHex("0400000000");
    wide += QByteArray::fromHex("00");

    const struct {
        const char *what;
        QByteArray bytes;
        QStringList names;
    } cases[] = {
        {"header only", FileBuilder().Header().Bytes(), {}},
        {"third layout cut after its 10th integer",
         FileBuilder().Header().Full(Layout(QStringLiteral("A"), 1)).Full(Layout(QStringLiteral("B"), 2))
             .Cut(QStringLiteral("C"), 10).Bytes(),
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"a 23rd integer adds the layout and ends the file", extraInteger.Bytes(),
         {QStringLiteral("A"), QStringLiteral("B")}},
        {"300-character name in a long string", FileBuilder().Header().Full(Layout(name300, 1)).Bytes(),
         {name300}},
        {"duplicate names are both kept",
         FileBuilder().Header().Full(Layout(QStringLiteral("Same"), 1)).Full(Layout(QStringLiteral("Same"), 2)).Bytes(),
         {QStringLiteral("Same"), QStringLiteral("Same")}},
        {"odd codes load unchanged", FileBuilder().Header().Full(odd).Bytes(), {QStringLiteral("Odd")}},
        {"garbage after the last layout",
         FileBuilder().Header().Full(Layout(QStringLiteral("A"), 1)).Raw("\x07junk").Bytes(), {QStringLiteral("A")}},
        {"wide integer forms", wide, {QStringLiteral("W")}},
        {"a layout list cut inside its name",
         FileBuilder().Header().Full(Layout(QStringLiteral("A"), 1)).Raw(QByteArray::fromHex("010610414243")).Bytes(),
         {QStringLiteral("A")}},
    };
    for (const auto &c : cases) {
        const TLabelLayoutTable table = ReadLayoutFile(c.bytes);
        EXPECT_EQ(Names(table), c.names) << c.what;
    }

    const TLabelLayoutTable wideTable = ReadLayoutFile(wide);
    EXPECT_EQ(wideTable.Layout(1).LabelWidth, 5);
    EXPECT_EQ(wideTable.Layout(1).LabelHeight, 0);
    EXPECT_EQ(ReadLayoutFile(FileBuilder().Header().Full(odd).Bytes()).Layout(1), odd);
}

TEST(LayoutFile, DamagedHeadersFailWithTheEncodingMessages)
{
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
            ReadLayoutFile(c.bytes);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const QuillaneError &error) {
            EXPECT_EQ(error.Message(), QString::fromLatin1(c.message)) << c.what;
        }
    }
}

TEST(LayoutFile, NothingPastThe50thLayoutIsStored)
{
    FileBuilder builder;
    builder.Header();
    for (int i = 1; i <= 53; ++i)
        builder.Full(Layout(QStringLiteral("L%1").arg(i), i));
    const TLabelLayoutTable table = ReadLayoutFile(builder.Bytes());
    ASSERT_EQ(table.LayoutCount(), 50);
    EXPECT_EQ(table.Layout(50).LayoutName, QStringLiteral("L50"));
    TLabelLayoutTable full = table;
    EXPECT_FALSE(full.AddLayout(Layout(QStringLiteral("L51"), 51)));
    EXPECT_EQ(full.LayoutCount(), 50);
}

TEST(LayoutFile, WriteThenReadGivesTheSameTableAndBytes)
{
    TLabelLayoutTable table;
    table.AddLayout(Layout(QStringLiteral("First"), 1));
    table.AddLayout(Layout(QStringLiteral("Second"), -400));
    const QByteArray bytes = WriteLayoutFile(table);
    EXPECT_EQ(bytes.left(6), QByteArray::fromHex("010201022100"));
    const TLabelLayoutTable back = ReadLayoutFile(bytes);
    ASSERT_EQ(back.LayoutCount(), 2);
    EXPECT_EQ(back.Layout(2), table.Layout(2));
    EXPECT_EQ(WriteLayoutFile(back), bytes);
}

TEST(LayoutFile, FindTakesTheLastMatchInAnyLetterCase)
{
    TLabelLayoutTable table;
    table.AddLayout(Layout(QStringLiteral("TEST"), 1));
    table.AddLayout(Layout(QStringLiteral("Other"), 2));
    table.AddLayout(Layout(QStringLiteral("Test"), 3));
    ASSERT_TRUE(table.Find(QStringLiteral("test")));
    EXPECT_EQ(table.Find(QStringLiteral("test"))->LabelWidth, 300);
    EXPECT_FALSE(table.Find(QStringLiteral("missing")));
}

TEST(LayoutFile, LoadLLOFileReportsAMissingFileWithItsPath)
{
    ScopedProgramDirectory dir;
    const QString path = dir.File(QStringLiteral("QLNML.LLO"));
    try {
        LoadLLOFile(path);
        ADD_FAILURE() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Cannot open file ") + path);
    }
}

} // namespace
