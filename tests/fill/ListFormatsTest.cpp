#include <gtest/gtest.h>

#include <QLocale>
#include <QTemporaryDir>

#include "common/TestSupport.h"
#include "fill/AddressList.h"
#include "fill/LabelFill.h"
#include "platform/QuillaneError.h"
#include "ModelLabel.h"
#include "ScopedLocale.h"

namespace {

using Format = AddressList::Format;

QByteArray fixture(const char *name)
{
    return readFileBytes(testDataPath(QStringLiteral("fill/") + QLatin1String(name)));
}

// The labels a list fills from an address model, as plain text.
QStringList labels(const AddressList &list)
{
    const LabelFill fill(modelLabel("<<Name>>\\par <<Organization>>\\par <<Street>>\\par <<City>> <<Region>> "
                                    "<<Postal Code>>\\par <<Country>>"),
                         list.columns);
    QStringList texts;
    for (const QStringList &record : list.records)
        texts.append(fill.fill(record).plainText());
    return texts;
}

// The same three addresses kept as CSV, as a spreadsheet (made in LibreOffice from
// addresses.fods, saved as .ods and .xlsx), and as contacts exported in vCard 3.0 and
// 4.0 (where a fourth contact has no postal address).
TEST(AddressListFormats, EveryKindOfListFillsTheSameLabels)
{
    const ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    const AddressList csv = AddressList::read(fixture("addresses.csv"));
    ASSERT_EQ(csv.records.size(), 3);
    const QStringList expected = labels(csv);
    EXPECT_EQ(expected[1], QStringLiteral("Bob Baker\nBaker & Sons\n2 Elm St\nApt 4\nBoston MA 02134\nUSA"));

    const struct
    {
        const char *file;
        Format format;
        QList<int> lines;
    } cases[] = {
        {"addresses.ods", Format::OpenDocument, {2, 5, 6}},
        {"addresses.fods", Format::OpenDocument, {2, 5, 6}},
        {"addresses.xlsx", Format::OfficeOpenXml, {2, 5, 6}},
        {"addresses-3.0.vcf", Format::VCard, {1, 11, 20}},
        {"addresses-4.0.vcf", Format::VCard, {1, 8, 17}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        try {
            const AddressList list = AddressList::read(fixture(c.file));
            EXPECT_EQ(list.format, c.format);
            EXPECT_EQ(labels(list), expected);
            EXPECT_EQ(list.recordLines, c.lines);
        } catch (const QuillaneError &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

// A spreadsheet gives what its cells display: the dates and amounts of the CSV, which
// holds them as the spreadsheet showed them, leading zeros of postal codes included.
TEST(AddressListFormats, SpreadsheetsGiveTheCellsAsTheSheetDisplaysThem)
{
    const ScopedLocale locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    const AddressList csv = AddressList::read(fixture("addresses.csv"));
    for (const char *file : {"addresses.ods", "addresses.fods", "addresses.xlsx"}) {
        SCOPED_TRACE(file);
        const AddressList list = AddressList::read(fixture(file));
        EXPECT_EQ(list.columns, csv.columns);
        EXPECT_EQ(list.records, csv.records);
    }
}

// The content decides how a list is read, whatever the file is called.
TEST(AddressListFormats, TheContentDecidesNotTheName)
{
    QTemporaryDir dir;
    const struct
    {
        const char *fixture;
        const char *savedAs;
        Format format;
    } cases[] = {
        {"addresses.xlsx", "list.ods", Format::OfficeOpenXml},
        {"addresses.ods", "list.csv", Format::OpenDocument},
        {"addresses.fods", "list.xml", Format::OpenDocument},
        {"addresses-3.0.vcf", "contacts.txt", Format::VCard},
        {"addresses.csv", "list.xlsx", Format::Delimited},
        {"addresses-4.0.vcf", "contacts", Format::VCard},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.savedAs);
        const QString path = dir.filePath(QLatin1String(c.savedAs));
        writeFileBytes(path, fixture(c.fixture));
        const AddressList list = AddressList::readFile(path);
        EXPECT_EQ(list.format, c.format);
        EXPECT_EQ(list.records.size(), 3);
    }
}

} // namespace
