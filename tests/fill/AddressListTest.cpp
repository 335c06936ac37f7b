/*
 * Tests of reading address lists: a table of inputs checks the header names, the records, each
 * record's line, and the separator and encoding that were found. Further tests cover repeated
 * header names, error messages that carry line numbers, random bytes, long lists read by
 * DelimitedListReader in 64 KB pieces, and a file read as a stream against the same bytes read
 * whole. Reading throws QuillaneError on bad input, so each test catches it, either to report a
 * failure or to compare its message.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QStringEncoder>

#include "fill/AddressList.h"
#include "fill/AddressListReader.h"
#include "fill/DelimitedListReader.h"
#include "platform/QuillaneError.h"
#include "../richtext/RichTextDescription.h"

namespace {

using Encoding = AddressList::Encoding;

// Puts the byte-order mark in front, as the reader expects; one of the error cases shows that
// UTF-16 without a mark is refused.
QByteArray utf16(const QString &text, bool littleEndian)
{
    QStringEncoder encoder(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
    return QByteArray(littleEndian ? "\xFF\xFE" : "\xFE\xFF", 2) + QByteArray(encoder(text));
}

// Rows written as "a|b|c" so a table stays readable.
QList<QStringList> rows(const QStringList &rows)
{
    // Splits on "|", so "Ann|Paris" gives two fields, and an empty part stays an empty field:
    // "|3|||||" gives seven fields.
    QList<QStringList> result;
    for (const QString &row : rows)
        result.append(row.split(QLatin1Char('|')));
    return result;
}

// One input and what reading it must give. lines holds each record's first line, counted in the
// source from 1, so a line break inside quotes pushes later records down.
struct ListCase
{
    const char *name;
    QByteArray bytes;
    QStringList columns;
    QList<QStringList> records;
    QList<int> lines;
    QChar separator;
    Encoding encoding;
};

TEST(AddressList, ReadsWhatSpreadsheetsAndContactProgramsWrite)
{
    // Every case that carries letters beyond ASCII encodes this one string, so each must decode
    // back to it.
    const QString muller = QStringLiteral("M\u00fcller \u20ac");
    const ListCase cases[] = {
        {"comma, LF", "Name,City\nAnn,Paris\nBob,Rome\n", {QStringLiteral("Name"), QStringLiteral("City")},
         rows({QStringLiteral("Ann|Paris"), QStringLiteral("Bob|Rome")}), {2, 3}, QLatin1Char(','), Encoding::Utf8},
        {"semicolon, CRLF, UTF-8 mark, no final line break",
         "\xEF\xBB\xBFName;City\r\nM\xC3\xBCller \xE2\x82\xAC;Paris",
         {QStringLiteral("Name"), QStringLiteral("City")}, {{muller, QStringLiteral("Paris")}}, {2},
         QLatin1Char(';'), Encoding::Utf8WithBom},
        {"tab, commas inside fields", "Name\tStreet\nAnn\t1, Oak Road\n", {QStringLiteral("Name"), QStringLiteral("Street")},
         rows({QStringLiteral("Ann|1, Oak Road")}), {2}, QLatin1Char('\t'), Encoding::Utf8},
        {"quoted separators, quotes and line breaks",
         "Name,Street\n\"Baker, Bob\",\"2 Elm St\r\nApt \"\"B\"\"\"\nCy,\"3 Pine\"\n",
         {QStringLiteral("Name"), QStringLiteral("Street")},
         rows({QStringLiteral("Baker, Bob|2 Elm St\nApt \"B\""), QStringLiteral("Cy|3 Pine")}), {2, 4},
         QLatin1Char(','), Encoding::Utf8},
        {"Windows-1252 when not UTF-8", "Name;City\nM\xFCller \x80;Paris\n", {QStringLiteral("Name"), QStringLiteral("City")},
         {{muller, QStringLiteral("Paris")}}, {2}, QLatin1Char(';'), Encoding::Windows1252},
        {"UTF-16 little-endian", utf16(QStringLiteral("Name\tCity\r\n") + muller + QStringLiteral("\tParis\r\n"), true),
         {QStringLiteral("Name"), QStringLiteral("City")}, {{muller, QStringLiteral("Paris")}}, {2}, QLatin1Char('\t'),
         Encoding::Utf16LE},
        {"UTF-16 big-endian", utf16(QStringLiteral("Name,City\n") + muller + QStringLiteral(",Paris\n"), false),
         {QStringLiteral("Name"), QStringLiteral("City")}, {{muller, QStringLiteral("Paris")}}, {2}, QLatin1Char(','),
         Encoding::Utf16BE},
        {"blank lines and rows of empty fields are skipped", "\n\nName,City\n\nAnn,Paris\n,,\n \"\" , \nBob,Rome\n\n",
         {QStringLiteral("Name"), QStringLiteral("City")}, rows({QStringLiteral("Ann|Paris"), QStringLiteral("Bob|Rome")}),
         {5, 8}, QLatin1Char(','), Encoding::Utf8},
        {"blanks around values and names go", "  Name , City \n Ann ,  \" Paris \"  \n", {QStringLiteral("Name"), QStringLiteral("City")},
         rows({QStringLiteral("Ann|Paris")}), {2}, QLatin1Char(','), Encoding::Utf8},
        {"sep= line names the separator", "sep=;\nName,Title;City\nAnn, Dr.;Paris\n",
         {QStringLiteral("Name,Title"), QStringLiteral("City")}, rows({QStringLiteral("Ann, Dr.|Paris")}), {3},
         QLatin1Char(';'), Encoding::Utf8},
        {"trailing separators of a spreadsheet", "Name;City;;\nAnn;Paris;;\nBob;Rome\n",
         {QStringLiteral("Name"), QStringLiteral("City")}, rows({QStringLiteral("Ann|Paris"), QStringLiteral("Bob|Rome")}),
         {2, 3}, QLatin1Char(';'), Encoding::Utf8},
        {"a quote inside an unquoted field stands", "Item,Size\nRuler,12\" long\n", {QStringLiteral("Item"), QStringLiteral("Size")},
         rows({QStringLiteral("Ruler|12\" long")}), {2}, QLatin1Char(','), Encoding::Utf8},
        {"the separator the header uses most; ties prefer semicolon to comma", "Name;Title, Rank\nAnn;Dr, 1\n",
         {QStringLiteral("Name"), QStringLiteral("Title, Rank")}, rows({QStringLiteral("Ann|Dr, 1")}), {2},
         QLatin1Char(';'), Encoding::Utf8},
        {"separators inside quotes of the header do not count", "\"Name;Title\",City\nAnn,Paris\n",
         {QStringLiteral("Name;Title"), QStringLiteral("City")}, rows({QStringLiteral("Ann|Paris")}), {2},
         QLatin1Char(','), Encoding::Utf8},
        {"one column", "Name\r\nAnn\r\nBob\r\n", {QStringLiteral("Name")}, rows({QStringLiteral("Ann"), QStringLiteral("Bob")}),
         {2, 3}, QLatin1Char(','), Encoding::Utf8},
        {"old Mac line ends", "Name,City\rAnn,Paris\rBob,Rome", {QStringLiteral("Name"), QStringLiteral("City")},
         rows({QStringLiteral("Ann|Paris"), QStringLiteral("Bob|Rome")}), {2, 3}, QLatin1Char(','), Encoding::Utf8},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A throw ends only the current case, so the rest still run and the trace names the input
        // that was refused.
        try {
            const AddressList list = AddressList::read(c.bytes);
            EXPECT_EQ(list.columns, c.columns);
            EXPECT_EQ(list.records, c.records);
            EXPECT_EQ(list.recordLines, c.lines);
            EXPECT_EQ(list.separator, c.separator);
            EXPECT_EQ(list.encoding, c.encoding);
        } catch (const QuillaneError &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

// A name the header row gives to several columns (case ignored) names none of them: they
// stay, unnamed, so every record keeps its fields in place, and the name is kept for the
// fill's message. Read whole or in pieces alike.
TEST(AddressList, RepeatedHeaderNamesLeaveTheirColumnsUnnamed)
{
    // Phone and phone repeat with case ignored, and 2024 repeats exactly, so those four columns
    // lose their names. repeatedColumns lists each such name once, in its first spelling.
    const QByteArray csv = "Name,Phone,City,phone,2024,2024,Zip\nAnn,1,Paris,2,x,y,75001\n,3,,,,,\n";
    const QStringList columns = {QStringLiteral("Name"), QString(), QStringLiteral("City"), QString(), QString(),
                                 QString(), QStringLiteral("Zip")};
    const AddressList list = AddressList::read(csv);
    EXPECT_EQ(list.columns, columns);
    EXPECT_EQ(list.repeatedColumns, (QStringList{QStringLiteral("Phone"), QStringLiteral("2024")}));
    // The second record is kept with all seven fields, although six are empty.
    EXPECT_EQ(list.records, rows({QStringLiteral("Ann|1|Paris|2|x|y|75001"), QStringLiteral("|3|||||")}));

    // The streaming reader must report the same names from the same bytes.
    auto buffer = std::make_unique<QBuffer>();
    buffer->setData(csv);
    buffer->open(QIODevice::ReadOnly);
    const DelimitedListReader reader(std::move(buffer));
    EXPECT_EQ(reader.columns(), columns);
    EXPECT_EQ(reader.repeatedColumns(), list.repeatedColumns);
}

TEST(AddressList, ErrorsNameTheLineAndTheProblem)
{
    const struct
    {
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {"Name,Street\nAnn,1 Oak\nBob,\"2 Elm\n\nCy,3 Pine\n", "line 3: a quoted field is not closed"},
        {"Name,Street\n\"Ann\",\"1 \"Oak\" Road\"\n", "line 2: text after the closing quote of field 2"},
        {"Name,City\nAnn,Paris\n\"Baker\nBob\",Rome,Italy\n", "line 3: 3 fields, but the header row has 2 columns"},
        {"Name;Street;City\nAnn;Paris\n", "line 2: 2 fields, but the header row has 3 columns"},
        {"", "the list is empty"},
        {"\r\n ,, \r\n", "the list is empty"},
        {"Name,City\n", "the list has a header row but no addresses"},
        {QByteArray("N\0a\0m\0e\0\n\0", 10), "UTF-16 without a byte-order mark"},
        {QByteArray("\xFF\xFEN\0a\0\n\0x\0\0\0", 12), "line 2: the list holds a zero character"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            AddressList::read(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const QuillaneError &error) {
            // The expected text need only appear somewhere in the message.
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message))) << error.message().toStdString();
        }
    }
}

// Damaged or foreign files end in a list or in a message, never in a crash or a hang.
TEST(AddressList, AnyBytesGiveAListOrAMessage)
{
    // A fixed seed makes the 3000 rounds the same on every run, so a failure repeats.
    QRandomGenerator random(20240611);
    // Quotes, separators, line breaks, blanks, non-ASCII bytes and the zero byte, so short random
    // inputs often reach the reader's edge cases.
    const char alphabet[] = {'"', ',', ';', '\t', '\r', '\n', ' ', 'a', 'b', '\xC3', '\xA9', '\xFF', '\xFE', '\0'};
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes;
        const int length = int(random.bounded(40));
        for (int i = 0; i < length; ++i)
            bytes += alphabet[random.bounded(int(sizeof alphabet))];
        try {
            const AddressList list = AddressList::read(bytes);
            // Every list that is accepted must be rectangular: at least one column, one line per
            // record, and each record as wide as the header.
            ASSERT_FALSE(list.columns.isEmpty());
            ASSERT_EQ(list.records.size(), list.recordLines.size());
            for (const QStringList &record : list.records)
                ASSERT_EQ(record.size(), list.columns.size());
        } catch (const QuillaneError &error) {
            ASSERT_FALSE(error.message().isEmpty());
        }
    }
}

// Lists far longer than the reader's pieces of 64 KB, so that pieces end inside characters,
// quoted fields, doubled quotes and CR LF pairs: every record and its line as written.
TEST(AddressList, ALongListReadInPiecesGivesEveryRecordAndItsLine)
{
    struct Case
    {
        const char *name;
        Encoding encoding;
        const char *lineBreak;
    };
    const Case cases[] = {
        {"UTF-8, LF", Encoding::Utf8, "\n"},
        {"UTF-8 with mark, CR LF", Encoding::Utf8WithBom, "\r\n"},
        {"UTF-16 little-endian, CR LF", Encoding::Utf16LE, "\r\n"},
        {"UTF-16 big-endian, CR", Encoding::Utf16BE, "\r"},
        {"Windows-1252: one byte that is no UTF-8, far down", Encoding::Windows1252, "\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString lineBreak = QString::fromLatin1(c.lineBreak);
        QString text = QStringLiteral("Name;Street;Town") + lineBreak;
        QList<QStringList> records;
        QList<int> lines;
        int line = 2;
        for (int r = 1; r <= 6000; ++r) {
            // Windows-1252: letters beyond ASCII in the last record only.
            const bool plain = c.encoding == Encoding::Windows1252 && r < 6000;
            QStringList record{(plain ? QStringLiteral("Zoe Astrom %1") : QStringLiteral("Zo\u00eb \u00c5str\u00f6m %1")).arg(r),
                               QStringLiteral("%1 Elm St").arg(r),
                               QStringLiteral("Town %1").arg(r % 13)};
            QString row = record[0] + QLatin1Char(';');
            // Every seventh street is quoted and holds doubled quotes, a separator and a line
            // break, with blanks outside the quotes that the reader drops.
            if (r % 7 == 0) {
                record[1] = QStringLiteral("c/o \"Baker\";\nFlat %1").arg(r);
                row += QStringLiteral(" \"c/o \"\"Baker\"\";") + lineBreak + QStringLiteral("Flat %1\" ").arg(r);
            } else {
                row += record[1];
            }
            row += QLatin1Char(';') + record[2] + lineBreak;
            // Every 500th record is followed by an empty row, which counts toward line numbers but
            // gives no record.
            if (r % 500 == 0)
                row += lineBreak; // an empty row, skipped
            records.append(record);
            lines.append(line);
            line += int(row.count(lineBreak));
            text += row;
        }
        QByteArray bytes;
        switch (c.encoding) {
        case Encoding::Utf8: bytes = text.toUtf8(); break;
        case Encoding::Utf8WithBom: bytes = "\xEF\xBB\xBF" + text.toUtf8(); break;
        case Encoding::Utf16LE: bytes = utf16(text, true); break;
        case Encoding::Utf16BE: bytes = utf16(text, false); break;
        // These letters have the same byte in Latin-1 and in Windows-1252, so toLatin1 gives the
        // 1252 bytes.
        case Encoding::Windows1252: bytes = text.toLatin1(); break; // the same letters in 1252
        }
        // The test only holds if the bytes span several pieces, so that pieces end inside records.
        ASSERT_GT(bytes.size(), 3 * 64 * 1024);

        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        DelimitedListReader reader(std::move(buffer));
        // The encoding is checked before any record is read, so the reader must have settled it
        // before it reaches the bytes far down the list.
        EXPECT_EQ(reader.encoding(), c.encoding);
        EXPECT_EQ(reader.separator(), QLatin1Char(';'));
        EXPECT_EQ(reader.columns(), (QStringList{QStringLiteral("Name"), QStringLiteral("Street"), QStringLiteral("Town")}));
        QStringList record;
        int at = 0;
        qsizetype n = 0;
        // Each record is compared as it arrives, so a failure names the first record that is
        // wrong, together with its line.
        while (reader.next(record, at)) {
            ASSERT_LT(n, records.size());
            ASSERT_EQ(record, records[n]) << "record " << n + 1;
            ASSERT_EQ(at, lines[n]) << "record " << n + 1;
            ++n;
        }
        // Catches records lost at the end, which the loop cannot see.
        EXPECT_EQ(n, records.size());
    }
}

// The reader reaches a fault far down the list only when it gets there; the fault is the
// one a whole read names, and a file of a list is read as the bytes are.
TEST(AddressList, ReadFromAFileAsFromItsBytes)
{
    QTemporaryDir dir;
    // Twenty thousand rows run far beyond one piece, so the broken last row is reached only after
    // many pieces.
    QByteArray bytes = "Name,Town\n";
    for (int r = 1; r <= 20000; ++r)
        bytes += "Name " + QByteArray::number(r) + ",Town\n";
    const QByteArray broken = bytes + "\"Unclosed,Town\n";
    const QString path = dir.filePath(QStringLiteral("list.csv"));
    // The same comparison for a sound list and for one that ends in an unclosed quote.
    for (const QByteArray &content : {bytes, broken}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        QString whole;
        qsizetype wholeRecords = 0;
        try {
            wholeRecords = AddressList::read(content).records.size();
        } catch (const QuillaneError &error) {
            whole = error.message();
        }
        QString streamed;
        qsizetype streamedRecords = 0;
        try {
            // fromFile yields a callable that makes the reader; a throw either there or from next
            // counts as the streamed message.
            const std::unique_ptr<AddressListReader> reader = AddressSources::fromFile(path)();
            QStringList record;
            int line = 0;
            while (reader->next(record, line))
                ++streamedRecords;
        } catch (const QuillaneError &error) {
            streamed = error.message();
        }
        // Both reads succeed with empty messages or fail with the same text; the record counts are
        // compared only when both succeed.
        EXPECT_EQ(streamed, whole);
        if (whole.isEmpty()) {
            EXPECT_EQ(streamedRecords, wholeRecords);
        }
    }
}

TEST(AddressList, AMissingFileIsNamed)
{
    try {
        AddressList::readFile(QStringLiteral("/nonexistent/list.csv"));
        FAIL() << "no error";
    } catch (const QuillaneError &error) {
        // The message names the path exactly as it was given.
        EXPECT_EQ(error.message(), QStringLiteral("Cannot open file /nonexistent/list.csv"));
    }
}

} // namespace
