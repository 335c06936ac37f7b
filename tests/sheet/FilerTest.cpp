/*
 * Tests the tagged binary stream used by the label page files. FilerWriter puts each value after a
 * one-byte tag, and FilerReader reads it back, throwing QuillaneError with fixed messages on a
 * wrong tag, data cut short or a bad signature. The same primitives carry the layout record,
 * written field by field and read back in the same order. The file also covers layout name
 * comparison, the limit on cells per page, and the conversion between bytes and characters in
 * AnsiText.
 */
#include <gtest/gtest.h>

#include "platform/QuillaneError.h"
#include "page/AnsiText.h"
#include "page/FilerReader.h"
#include "page/FilerWriter.h"
#include "page/LabelLayout.h"

namespace {

// Turns hex text written in a test into the bytes it stands for.
QByteArray hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

// Returns the message of a QuillaneError thrown by the action, or "(no error)" when nothing is
// thrown, so a missing throw shows up as a mismatch. Other exception types are not caught.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const QuillaneError &error) {
        return error.message();
    }
    return QStringLiteral("(no error)");
}

TEST(FilerWriter, IntegersTakeTheirShortestForm)
{
    // Tag 02 carries one byte, 03 two and 04 four, low byte first, and the writer takes the
    // smallest that holds the signed value. 128 does not fit a signed byte, so it becomes 03 80
    // 00; 2625 is 0x0A41, written 03 41 0a; 32768 needs the four-byte form.
    const struct {
        std::int32_t value;
        const char *hex;
    } cases[] = {
        {0, "0200"}, {33, "0221"}, {-1, "02ff"}, {127, "027f"}, {-128, "0280"},
        {128, "038000"}, {-129, "037fff"}, {2625, "03410a"}, {32767, "03ff7f"},
        {-32768, "030080"}, {32768, "0400800000"}, {70000, "0470110100"},
        {-2147483647 - 1, "0400000080"},
    };
    for (const auto &c : cases) {
        FilerWriter writer;
        writer.writeInteger(c.value);
        EXPECT_EQ(writer.data().toHex(), QByteArray(c.hex)) << c.value;
        FilerReader reader(writer.data());
        EXPECT_EQ(reader.readInteger(), c.value);
        // Reading back must consume exactly the bytes written, no more.
        EXPECT_TRUE(reader.atEnd());
    }
}

TEST(FilerReader, AcceptsWiderIntegerFormsSignExtended)
{
    // The reader accepts wider forms than needed: 0 in four bytes; 03 ff ff sign-extended from 16
    // bits to -1; 04 fe ff ff ff is -2.
    FilerReader reader(hex("0400000000" "030500" "03ffff" "04feffffff"));
    EXPECT_EQ(reader.readInteger(), 0);
    EXPECT_EQ(reader.readInteger(), 5);
    EXPECT_EQ(reader.readInteger(), -1);
    EXPECT_EQ(reader.readInteger(), -2);
}

TEST(FilerWriter, StringsAreShortUpTo255AndLongBeyond)
{
    // Up to 255 characters take tag 06 and a one-byte length, giving 2 + length bytes; longer
    // strings take tag 0C and a four-byte length, giving 5 + length.
    for (int length : {0, 4, 255, 256, 300}) {
        const QByteArray text(length, 'x');
        FilerWriter writer;
        writer.writeString(text);
        const QByteArray &data = writer.data();
        if (length <= 255) {
            EXPECT_EQ(data.size(), 2 + length);
            EXPECT_EQ(quint8(data[0]), 0x06);
            EXPECT_EQ(quint8(data[1]), length);
        } else {
            EXPECT_EQ(data.size(), 5 + length);
            EXPECT_EQ(quint8(data[0]), 0x0C);
        }
        FilerReader reader(data);
        EXPECT_EQ(reader.readString(), text);
    }
}

TEST(FilerWriter, NamesHaveNoTagAndAreCutAt255)
{
    FilerWriter writer;
    writer.writeName("TWPRtfStorage");
    writer.writeName(QByteArray());
    writer.writeName(QByteArray(300, 'n'));
    const QByteArray &data = writer.data();
    // A name is a length byte and its characters, with no tag: 0x0D is the 13 characters that
    // follow, and the empty name is a single zero byte, 1 + 13 + 1 = 15 bytes.
    EXPECT_EQ(data.left(15), QByteArray("\x0DTWPRtfStorage\x00", 15));
    FilerReader reader(data);
    EXPECT_EQ(reader.readName(), QByteArray("TWPRtfStorage"));
    EXPECT_EQ(reader.readName(), QByteArray());
    // The 300-character name comes back cut to 255.
    EXPECT_EQ(reader.readName(), QByteArray(255, 'n'));
    EXPECT_TRUE(reader.atEnd());
}

TEST(FilerReader, FailsWithTheEncodingMessages)
{
    const QString invalid = QStringLiteral("Invalid property value");
    const QString readError = QStringLiteral("Stream read error");
    const QString format = QStringLiteral("Invalid stream format");
    // A wrong tag gives "Invalid property value". Data ending before the value is complete gives
    // "Stream read error", including claimed lengths of 2 GB or 4 GB against a few bytes. A
    // signature other than the expected one gives "Invalid stream format".
    const struct {
        const char *what;
        const char *hex;
        std::function<void(FilerReader &)> read;
        QString message;
    } cases[] = {
        {"list begin on end of list", "00", [](FilerReader &r) { r.readListBegin(); }, invalid},
        {"end of list on integer", "0205", [](FilerReader &r) { r.readListEnd(); }, invalid},
        {"integer on string", "0600", [](FilerReader &r) { r.readInteger(); }, invalid},
        {"unknown integer tag 05", "0500000000", [](FilerReader &r) { r.readInteger(); }, invalid},
        {"string on integer", "0201", [](FilerReader &r) { r.readString(); }, invalid},
        {"binary on long string", "0c00000000", [](FilerReader &r) { r.readBinary(); }, invalid},
        {"empty data", "", [](FilerReader &r) { r.readListBegin(); }, readError},
        {"cut 16-bit integer", "0301", [](FilerReader &r) { r.readInteger(); }, readError},
        {"cut 32-bit integer", "04010203", [](FilerReader &r) { r.readInteger(); }, readError},
        {"short string longer than data", "0605616263", [](FilerReader &r) { r.readString(); }, readError},
        {"long string of 2 GB", "0cffffff7f41", [](FilerReader &r) { r.readString(); }, readError},
        {"binary of 4 GB", "0affffffff00", [](FilerReader &r) { r.readBinary(); }, readError},
        {"name past the end", "0541", [](FilerReader &r) { r.readName(); }, readError},
        {"signature cut", "545046", [](FilerReader &r) { r.readSignature(); }, readError},
        {"wrong signature", "54504631", [](FilerReader &r) { r.readSignature(); }, format},
        {"flags prefix instead of class name", "54505f30", [](FilerReader &r) { r.readSignature(); }, format},
    };
    for (const auto &c : cases) {
        // Each case gets a fresh reader over its own bytes.
        FilerReader reader(hex(c.hex));
        EXPECT_EQ(errorOf([&] { c.read(reader); }), c.message) << c.what;
    }
}

TEST(FilerReader, MissingFileNamesThePath)
{
    const QString path = QStringLiteral("/nonexistent/folder/QLNML.LLO");
    // Opening a path that does not exist must fail with a message naming that path.
    EXPECT_EQ(errorOf([&] { FilerReader::readFileBytes(path); }),
              QStringLiteral("Cannot open file ") + path);
}

TEST(LayoutRecord, WritesTheNameAndTheIntegersInFieldOrder)
{
    // Fields left unset stay zero, so the record is written as the name followed by the
    // zero-filled integers in between.
    LabelLayout record;
    record.name = QStringLiteral("Test");
    record.labelWidth = 2625;
    record.numberAcross = 3;
    record.reserved22 = 70000;
    FilerWriter writer;
    writeLayoutRecord(writer, record);
    // name, labelWidth, 12 zeros, numberAcross, 7 zeros, reserved22
    QByteArray expected = hex("060454657374" "03410a");
    for (int i = 0; i < 12; ++i)
        expected += hex("0200");
    expected += hex("0203");
    for (int i = 0; i < 7; ++i)
        expected += hex("0200");
    // 70000 is 0x011170, past 16 bits, so it takes the four-byte form.
    expected += hex("0470110100");
    EXPECT_EQ(writer.data().toHex().toStdString(), expected.toHex().toStdString());

    LabelLayout back;
    FilerReader reader(writer.data());
    readLayoutRecord(reader, back);
    EXPECT_EQ(back, record);
}

TEST(LayoutRecord, AFailedReadKeepsTheFieldsReadSoFar)
{
    FilerWriter writer;
    writer.writeString("Cut");
    writer.writeInteger(11);
    writer.writeInteger(22);
    LabelLayout record;
    record.horizontalPitch = 99;
    FilerReader reader(writer.data());
    // The data ends after the name and two integers, so reading the next integer throws.
    EXPECT_THROW(readLayoutRecord(reader, record), QuillaneError);
    EXPECT_EQ(record.name, QStringLiteral("Cut"));
    EXPECT_EQ(record.labelWidth, 11);
    EXPECT_EQ(record.labelHeight, 22);
    // Fields read before the failure keep their new values, while the field after them keeps the
    // 99 it had.
    EXPECT_EQ(record.horizontalPitch, 99);
}

TEST(LayoutRecord, NamesCompareInUpperCaseOfAToZOnly)
{
    // Only the letters a to z are compared regardless of case: accented letters must match
    // exactly, and a trailing space makes names differ.
    EXPECT_TRUE(sameLayoutName(QStringLiteral("test"), QStringLiteral("TEST")));
    EXPECT_TRUE(sameLayoutName(QStringLiteral("Avery 5160"), QStringLiteral("AVERY 5160")));
    EXPECT_FALSE(sameLayoutName(QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u00c9T\u00c9")));
    EXPECT_FALSE(sameLayoutName(QStringLiteral("test "), QStringLiteral("TEST")));
}

TEST(LayoutRecord, PanelCapacityIsCheckedWithoutOverflow)
{
    LabelLayout record;
    record.name = QStringLiteral("Huge");
    const struct {
        int across, down;
        bool fits;
    } cases[] = {{3, 10, true}, {10, 20, true}, {0, 5, true}, {201, 1, false},
                 {15, 14, false}, {-1, -5, false}, {65536, 65536, false}};
    for (const auto &c : cases) {
        record.numberAcross = c.across;
        record.numberDown = c.down;
        EXPECT_EQ(record.withinCellLimit(), c.fits) << c.across << "x" << c.down;
    }
    record.numberAcross = 15;
    record.numberDown = 14;
    // The message must name the layout in quotes and the cell count it asked for, 210 here.
    const QString message = errorOf([&] { record.checkCellLimit(); });
    EXPECT_TRUE(message.contains(QStringLiteral("\"Huge\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("210"))) << message.toStdString();
}

TEST(AnsiText, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    // All 256 byte values must map to characters and back unchanged.
    EXPECT_EQ(stringToAnsi(ansiToString(all)), all);
    EXPECT_EQ(ansiToString(QByteArray("\x80\x96\xe9", 3)), QStringLiteral("\u20ac\u2013\u00e9"));
    // A character with no byte in the code page becomes "?".
    EXPECT_EQ(stringToAnsi(QStringLiteral("\u4e2d")), QByteArray("?"));
}

} // namespace
