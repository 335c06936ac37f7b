#include <gtest/gtest.h>

#include "platform/QuillaneError.h"
#include "sheet/AnsiText.h"
#include "sheet/FilerReader.h"
#include "sheet/FilerWriter.h"
#include "sheet/TLabelLayoutRecord.h"

namespace {

QByteArray Hex(const char *hex)
{
    return QByteArray::fromHex(hex);
}

QString ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const QuillaneError &error) {
        return error.Message();
    }
    return QStringLiteral("(no error)");
}

TEST(FilerWriter, IntegersTakeTheirShortestForm)
{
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
        writer.WriteInteger(c.value);
        EXPECT_EQ(writer.Data().toHex(), QByteArray(c.hex)) << c.value;
        FilerReader reader(writer.Data());
        EXPECT_EQ(reader.ReadInteger(), c.value);
        EXPECT_TRUE(reader.AtEnd());
    }
}

TEST(FilerReader, AcceptsWiderIntegerFormsSignExtended)
{
    FilerReader reader(Hex("0400000000" "030500" "03ffff" "04feffffff"));
    EXPECT_EQ(reader.ReadInteger(), 0);
    EXPECT_EQ(reader.ReadInteger(), 5);
    EXPECT_EQ(reader.ReadInteger(), -1);
    EXPECT_EQ(reader.ReadInteger(), -2);
}

TEST(FilerWriter, StringsAreShortUpTo255AndLongBeyond)
{
    for (int length : {0, 4, 255, 256, 300}) {
        const QByteArray text(length, 'x');
        FilerWriter writer;
        writer.WriteString(text);
        const QByteArray &data = writer.Data();
        if (length <= 255) {
            EXPECT_EQ(data.size(), 2 + length);
            EXPECT_EQ(quint8(data[0]), 0x06);
            EXPECT_EQ(quint8(data[1]), length);
        } else {
            EXPECT_EQ(data.size(), 5 + length);
            EXPECT_EQ(quint8(data[0]), 0x0C);
        }
        FilerReader reader(data);
        EXPECT_EQ(reader.ReadString(), text);
    }
}

TEST(FilerWriter, NamesHaveNoTagAndAreCutAt255)
{
    FilerWriter writer;
    writer.WriteName("TWPRtfStorage");
    writer.WriteName(QByteArray());
    writer.WriteName(QByteArray(300, 'n'));
    const QByteArray &data = writer.Data();
    EXPECT_EQ(data.left(15), QByteArray("\x0DTWPRtfStorage\x00", 15));
    FilerReader reader(data);
    EXPECT_EQ(reader.ReadName(), QByteArray("TWPRtfStorage"));
    EXPECT_EQ(reader.ReadName(), QByteArray());
    EXPECT_EQ(reader.ReadName(), QByteArray(255, 'n'));
    EXPECT_TRUE(reader.AtEnd());
}

TEST(FilerReader, FailsWithTheEncodingMessages)
{
    const QString invalid = QStringLiteral("Invalid property value");
    const QString readError = QStringLiteral("Stream read error");
    const QString format = QStringLiteral("Invalid stream format");
    const struct {
        const char *what;
        const char *hex;
        std::function<void(FilerReader &)> read;
        QString message;
    } cases[] = {
        {"list begin on end of list", "00", [](FilerReader &r) { r.ReadListBegin(); }, invalid},
        {"end of list on integer", "0205", [](FilerReader &r) { r.ReadListEnd(); }, invalid},
        {"integer on string", "0600", [](FilerReader &r) { r.ReadInteger(); }, invalid},
        {"unknown integer tag 05", "0500000000", [](FilerReader &r) { r.ReadInteger(); }, invalid},
        {"string on integer", "0201", [](FilerReader &r) { r.ReadString(); }, invalid},
        {"binary on long string", "0c00000000", [](FilerReader &r) { r.ReadBinary(); }, invalid},
        {"empty data", "", [](FilerReader &r) { r.ReadListBegin(); }, readError},
        {"cut 16-bit integer", "0301", [](FilerReader &r) { r.ReadInteger(); }, readError},
        {"cut 32-bit integer", "04010203", [](FilerReader &r) { r.ReadInteger(); }, readError},
        {"short string longer than data", "0605616263", [](FilerReader &r) { r.ReadString(); }, readError},
        {"long string of 2 GB", "0cffffff7f41", [](FilerReader &r) { r.ReadString(); }, readError},
        {"binary of 4 GB", "0affffffff00", [](FilerReader &r) { r.ReadBinary(); }, readError},
        {"name past the end", "0541", [](FilerReader &r) { r.ReadName(); }, readError},
        {"signature cut", "545046", [](FilerReader &r) { r.ReadSignature(); }, readError},
        {"wrong signature", "54504631", [](FilerReader &r) { r.ReadSignature(); }, format},
        {"flags prefix instead of class name", "54505f30", [](FilerReader &r) { r.ReadSignature(); }, format},
    };
    for (const auto &c : cases) {
        FilerReader reader(Hex(c.hex));
        EXPECT_EQ(ErrorOf([&] { c.read(reader); }), c.message) << c.what;
    }
}

TEST(FilerReader, MissingFileNamesThePath)
{
    const QString path = QStringLiteral("/nonexistent/folder/QLNML.LLO");
    EXPECT_EQ(ErrorOf([&] { FilerReader::ReadFileBytes(path); }),
              QStringLiteral("Cannot open file ") + path);
}

TEST(LayoutRecord, WritesTheNameAndTheIntegersInFieldOrder)
{
    TLabelLayoutRecord record;
    record.LayoutName = QStringLiteral("Test");
    record.LabelWidth = 2625;
    record.NumberAcross = 3;
    record.Reserved22 = 70000;
    FilerWriter writer;
    WriteLayoutRecord(writer, record);
    // name, LabelWidth, 12 zeros, NumberAcross, 7 zeros, Reserved22
    QByteArray expected = Hex("060454657374" "03410a");
    for (int i = 0; i < 12; ++i)
        expected += Hex("0200");
    expected += Hex("0203");
    for (int i = 0; i < 7; ++i)
        expected += Hex("0200");
    expected += Hex("0470110100");
    EXPECT_EQ(writer.Data().toHex().toStdString(), expected.toHex().toStdString());

    TLabelLayoutRecord back;
    FilerReader reader(writer.Data());
    ReadLayoutRecord(reader, back);
    EXPECT_EQ(back, record);
}

TEST(LayoutRecord, AFailedReadKeepsTheFieldsReadSoFar)
{
    FilerWriter writer;
    writer.WriteString("Cut");
    writer.WriteInteger(11);
    writer.WriteInteger(22);
    TLabelLayoutRecord record;
    record.HorizontalPitch = 99;
    FilerReader reader(writer.Data());
    EXPECT_THROW(ReadLayoutRecord(reader, record), QuillaneError);
    EXPECT_EQ(record.LayoutName, QStringLiteral("Cut"));
    EXPECT_EQ(record.LabelWidth, 11);
    EXPECT_EQ(record.LabelHeight, 22);
    EXPECT_EQ(record.HorizontalPitch, 99);
}

TEST(LayoutRecord, NamesCompareInUpperCaseOfAToZOnly)
{
    EXPECT_TRUE(SameLayoutName(QStringLiteral("test"), QStringLiteral("TEST")));
    EXPECT_TRUE(SameLayoutName(QStringLiteral("Avery 5160"), QStringLiteral("AVERY 5160")));
    EXPECT_FALSE(SameLayoutName(QStringLiteral("\u00e9t\u00e9"), QStringLiteral("\u00c9T\u00c9")));
    EXPECT_FALSE(SameLayoutName(QStringLiteral("test "), QStringLiteral("TEST")));
}

TEST(LayoutRecord, PanelCapacityIsCheckedWithoutOverflow)
{
    TLabelLayoutRecord record;
    record.LayoutName = QStringLiteral("Huge");
    const struct {
        int across, down;
        bool fits;
    } cases[] = {{3, 10, true}, {10, 20, true}, {0, 5, true}, {201, 1, false},
                 {15, 14, false}, {-1, -5, false}, {65536, 65536, false}};
    for (const auto &c : cases) {
        record.NumberAcross = c.across;
        record.NumberDown = c.down;
        EXPECT_EQ(record.FitsOnPanel(), c.fits) << c.across << "x" << c.down;
    }
    record.NumberAcross = 15;
    record.NumberDown = 14;
    const QString message = ErrorOf([&] { record.CheckFitsOnPanel(); });
    EXPECT_TRUE(message.contains(QStringLiteral("\"Huge\""))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("210"))) << message.toStdString();
}

TEST(AnsiText, EveryByteSurvivesTheRoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    EXPECT_EQ(StringToAnsi(AnsiToString(all)), all);
    EXPECT_EQ(AnsiToString(QByteArray("\x80\x96\xe9", 3)), QStringLiteral("\u20ac\u2013\u00e9"));
    EXPECT_EQ(StringToAnsi(QStringLiteral("\u4e2d")), QByteArray("?"));
}

} // namespace
