/*
 * Tests the vCard reader by feeding it contact files from test data, hand-built lines and random
 * byte sequences, then checking the resulting AddressList columns, warnings and error messages.
 * The helpers build input (card joins lines, utf16FromUtf8 re-encodes them) and pull one named
 * column back out of a list. Some tests call VCardReader::read directly with an address choice.
 * Others go through AddressList::read, which must recognise the vCard format on its own.
 */
#include <gtest/gtest.h>

#include <QRandomGenerator>
#include <QStringEncoder>

#include "common/TestSupport.h"
#include "fill/AddressList.h"
#include "fill/VCardReader.h"
#include "platform/QuillaneError.h"

namespace {

// One column's values, record by record.
QStringList column(const AddressList &list, const char *name)
{
    // indexOf gives -1 for an unknown name, and value(-1) returns an empty string, so a missing
    // column yields one empty string per record rather than failing.
    const qsizetype index = list.columns.indexOf(QLatin1String(name));
    QStringList values;
    for (const QStringList &record : list.records)
        values.append(record.value(index));
    return values;
}

// Decodes each literal as UTF-8 so that expected values with non-ASCII letters compare equal to
// the reader's QStrings.
QStringList strings(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list.append(QString::fromUtf8(text));
    return list;
}

// Lines joined with CR LF, as contacts programs write them.
QByteArray card(std::initializer_list<const char *> lines)
{
    QByteArray bytes;
    // Every line, the last included, gets its terminator, so END:VCARD is never left without one.
    for (const char *line : lines)
        bytes += QByteArray(line) + "\r\n";
    return bytes;
}

// Contacts with a home and a work address, one marked preferred or not, and one with an
// address of one kind only.
TEST(VCardReader, ChoosesOneAddressPerContactByKindAndPreference)
{
    // The expected streets below depend on these files' contents, the order of their contacts
    // included.
    const QByteArray v4 = readFileBytes(testDataPath(QStringLiteral("fill/addresses-4.0.vcf")));
    const QByteArray v3 = readFileBytes(testDataPath(QStringLiteral("fill/addresses-3.0.vcf")));
    const struct
    {
        const char *name;
        // A reference is enough because v4 and v3 outlive the cases array.
        const QByteArray &bytes;
        ContactAddress choice;
        // Expected Street values in record order, one per contact that is kept.
        QStringList streets;
    } cases[] = {
        // Ann: work, then home with PREF=1; Bob: work with PREF=1, then home with PREF=2.
        {"4.0, the preferred", v4, ContactAddress::Preferred, strings({"1 Oak Road", "2 Elm St\nApt 4", "3 rue de la Paix"})},
        {"4.0, home", v4, ContactAddress::Home, strings({"1 Oak Road", "9 Side Street", "3 rue de la Paix"})},
        {"4.0, work; Chlo\u00e9 has a home address only", v4, ContactAddress::Work,
         strings({"500 Office Park", "2 Elm St\nApt 4", "3 rue de la Paix"})},
        // Ann: work, then home with TYPE=pref; Bob: work, then home, neither preferred.
        {"3.0, the preferred, else the first", v3, ContactAddress::Preferred,
         strings({"1 Oak Road", "2 Elm St\nApt 4", "3 rue de la Paix"})},
        {"3.0, home", v3, ContactAddress::Home, strings({"1 Oak Road", "9 Side Street", "3 rue de la Paix"})},
        {"3.0, work", v3, ContactAddress::Work, strings({"500 Office Park", "2 Elm St\nApt 4", "3 rue de la Paix"})},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case reads the same bytes again with a different choice, and only Street is
        // compared because it shows which address won. Example for 4.0: with Home, Ann gets 1 Oak
        // Road and Bob 9 Side Street; with Work, Ann gets 500 Office Park and Bob 2 Elm St. Chloé
        // still gets her home street under Work, since it is her only address.
        const AddressList list = VCardReader::read(c.bytes, c.choice);
        EXPECT_EQ(column(list, "Street"), c.streets);
    }
    // A contact without a postal address is left out and named.
    EXPECT_EQ(VCardReader::read(v3).warnings,
              QStringList{QStringLiteral("line 27: the contact \"Eve Noaddress\" has no postal address and is left out")});
    // The 4.0 file must give no warnings at all.
    EXPECT_TRUE(VCardReader::read(v4).warnings.isEmpty());
}

// Prefixes the byte-order mark and re-encodes the text as little-endian UTF-16, so the reader must
// detect the encoding before it can find BEGIN:VCARD.
QByteArray utf16FromUtf8(const QByteArray &utf8)
{
    QStringEncoder encoder(QStringConverter::Utf16LE);
    return QByteArray("\xFF\xFE", 2) + QByteArray(encoder(QString::fromUtf8(utf8)));
}

TEST(VCardReader, ReadsTheTextAsContactsProgramsWriteIt)
{
    // Example from the first case: each continuation line loses its one leading blank or tab and
    // joins the line before it, so "ADR:;;1 Oak", " wood Road;Spring" and "\tfield;;;;" give the
    // Street 1 Oakwood Road.
    const struct
    {
        const char *name;
        // Held by value because each case builds its own input.
        QByteArray bytes;
        const char *column;
        // UTF-8 text expected as the only entry of the column, so each input must give exactly one
        // record.
        const char *value;
    } cases[] = {
        {"a line folded with a blank and a tab",
         card({"BEGIN:VCARD", "VERSION:4.0", "FN:Ann", "ADR:;;1 Oak", " wood Road;Spring", "\tfield;;;;", "END:VCARD"}),
         "Street", "1 Oakwood Road"},
        {"folded with a tab, the city", card({"BEGIN:VCARD", "FN:Ann", "ADR:;;1 Oak;Spring", "\tfield;;;;", "END:VCARD"}),
         "City", "Springfield"},
        {"line feeds only", "BEGIN:VCARD\nFN:Ann\nADR:;;1 Oak Road;Springfield;;;\nEND:VCARD\n", "City", "Springfield"},
        {"quoted-printable with soft line breaks, UTF-8",
         card({"BEGIN:VCARD", "VERSION:2.1", "FN;CHARSET=UTF-8;ENCODING=QUOTED-PRINTABLE:Chlo=C3=A9 Du=", "bois",
               "ADR;HOME:;;1 Oak;Paris;;;", "END:VCARD"}),
         "Name", "Chlo\u00e9 Dubois"},
        {"quoted-printable in ISO-8859-1, 2.1's bare parameters",
         card({"BEGIN:VCARD", "VERSION:2.1", "N:M\xFCller;J\xFCrgen", "ADR;WORK;PREF;QUOTED-PRINTABLE;CHARSET=ISO-8859-1:;;Stra=DFe 1;M=FC=",
               "nchen;;;", "END:VCARD"}),
         "City", "M\u00fcnchen"},
        {"quoted-printable line breaks", card({"BEGIN:VCARD", "FN:Ann",
                                               "ADR;ENCODING=QUOTED-PRINTABLE:;;1 Oak Road=0D=0AUnit 2;X;;;", "END:VCARD"}),
         "Street", "1 Oak Road\nUnit 2"},
        {"8-bit Windows-1252 text", card({"BEGIN:VCARD", "FN:Chlo\xE9", "ADR:;;1 Oak;Paris;;;", "END:VCARD"}), "Name",
         "Chlo\u00e9"},
        {"escaped commas, semicolons, backslashes and line breaks",
         card({"BEGIN:VCARD", "FN:Baker\\, Bob", "ADR:;;2 Elm St\\nApt 4\\; rear;C:\\\\x;;;", "END:VCARD"}), "Street",
         "2 Elm St\nApt 4; rear"},
        {"an escaped backslash", card({"BEGIN:VCARD", "FN:A", "ADR:;;1 Oak;C:\\\\x;;;", "END:VCARD"}), "City", "C:\\x"},
        {"group prefixes", card({"BEGIN:VCARD", "item1.FN:Ann", "item1.ADR;type=HOME:;;1 Oak;X;;;", "END:VCARD"}), "Street",
         "1 Oak"},
        {"the name made from N when FN is missing",
         card({"BEGIN:VCARD", "VERSION:2.1", "N:Archer;Ann;Marie;Dr.;Jr.", "ADR:;;1 Oak;X;;;", "END:VCARD"}), "Name",
         "Dr. Ann Marie Archer Jr."},
        {"N's parts", card({"BEGIN:VCARD", "FN:Ann", "N:Archer;Ann;Marie;Dr.;Jr.", "ADR:;;1 Oak;X;;;", "END:VCARD"}),
         "Prefix", "Dr."},
        {"the organisation and its units", card({"BEGIN:VCARD", "FN:Ann", "ORG:Acme\\, Inc.;Sales;East", "ADR:;;1;X;;;", "END:VCARD"}),
         "Department", "Sales, East"},
        {"every part of an address",
         card({"BEGIN:VCARD", "FN:Ann", "ADR:PO Box 7;Suite 100;1 Oak;Springfield;IL;62704;USA", "END:VCARD"}),
         "PO Box", "PO Box 7"},
        {"a quoted parameter holding a colon and a semicolon",
         card({"BEGIN:VCARD", "VERSION:4.0", "FN:Ann", "ADR;LABEL=\"Attn: Ann; 1 Oak\";TYPE=home:;;1 Oak;X;;;", "END:VCARD"}),
         "Street", "1 Oak"},
        {"UTF-16 with a byte-order mark", utf16FromUtf8(card({"BEGIN:VCARD", "FN:Zo\xC3\xAB", "ADR:;;1 Oak;X;;;", "END:VCARD"})),
         "Name", "Zo\u00eb"},
        {"blank lines, lower case keywords", "\r\n\r\nbegin:vcard\r\nfn:Ann\r\n\r\nadr:;;1 Oak;X;;;\r\nend:vcard\r\n\r\n",
         "Name", "Ann"},
        {"a contact inside a contact is skipped",
         card({"BEGIN:VCARD", "VERSION:2.1", "FN:Ann", "AGENT:", "BEGIN:VCARD", "FN:Assistant", "ADR:;;9 Side;Y;;;",
               "END:VCARD", "ADR:;;1 Oak;X;;;", "END:VCARD"}),
         "Name", "Ann"},
        {"a picture's data is no property",
         card({"BEGIN:VCARD", "VERSION:2.1", "FN:Ann", "PHOTO;ENCODING=BASE64;TYPE=JPEG:", "  /9j/4AAQSkZJRgABAQ:AAAQ",
               "", "ADR:;;1 Oak;X;;;", "END:VCARD"}),
         "Street", "1 Oak"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            // ASSERT_EQ returns from the whole test, so a wrong record count also skips all the
            // cases after it.
            const AddressList list = AddressList::read(c.bytes);
            EXPECT_EQ(list.format, AddressList::Format::VCard);
            ASSERT_EQ(list.records.size(), 1);
            EXPECT_EQ(column(list, c.column), QStringList{QString::fromUtf8(c.value)});
        } catch (const QuillaneError &error) {
            ADD_FAILURE() << error.message().toStdString();
        }
    }
}

TEST(VCardReader, ErrorsNameTheLineAndTheProblem)
{
    // The last case passes the length 20 so the literal keeps its zero byte: 13 bytes for
    // BEGIN:VCARD with CR LF, 4 for FN:A, then the zero byte and nn. The final CR LF is cut off.
    const struct
    {
        QByteArray bytes;
        const char *message;
    } cases[] = {
        {card({"BEGIN:VCARD", "FN:Ann", "ADR:;;1 Oak;X;;;", "END:VCARD", "BEGIN:VCARD", "FN:Bob", "ADR:;;2 Elm"}),
         "line 5: the contact that begins here has no END:VCARD; the file may be cut short"},
        {card({"BEGIN:VCARD", "FN:Ann", "ADR:;;1 Oak;X;;;", "END:VCARD", "Name,City"}),
         "line 5: text outside a contact; a vCard file holds contacts from BEGIN:VCARD to END:VCARD"},
        {card({"BEGIN:VCARD", "FN:Ann", "END:VCARD", "BEGIN:VCARD", "FN:Bob", "ADR:;;;;;;", "END:VCARD"}),
         "none of the 2 contacts in the list has a postal address"},
        {card({"BEGIN:VCARD", "FN:Ann", "TEL:1", "END:VCARD"}), "the contact in the list has no postal address"},
        {QByteArray("BEGIN:VCARD\r\nFN:A\0nn\r\n", 20), "UTF-16 without a byte-order mark"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        try {
            // The result is discarded; reaching the next line means nothing was thrown.
            AddressList::read(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const QuillaneError &error) {
            // Only containment is checked, so a message may carry more text around the expected
            // phrase.
            EXPECT_TRUE(error.message().contains(QString::fromUtf8(c.message))) << error.message().toStdString();
        }
    }
}

// Damaged or odd contacts end in a list or in a message, never in a crash or a hang.
TEST(VCardReader, AnyContactsGiveAListOrAMessage)
{
    // The fixed seed makes every run build the same 3000 inputs, so a failure can be reproduced.
    QRandomGenerator random(20240612);
    // Fragments of the syntax the reader handles (folds, escapes, parameters, groups, nested
    // cards, stray bytes), joined in random order into malformed lines.
    const char *const pieces[] = {"BEGIN:VCARD\r\n", "END:VCARD\r\n", "ADR", "FN", ";", ":", "\\", "=", "=C3", "\r\n ",
                                  "\r\n", "TYPE=home,pref", "PREF=1", "QUOTED-PRINTABLE", "CHARSET=x", "\"", "item1.",
                                  "AGENT:BEGIN:VCARD\r\n", "\xC3", "a", " "};
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = "BEGIN:VCARD\r\n";
        // bounded excludes its limit, so 0 to 29 pieces follow the opening BEGIN:VCARD, and an
        // input often ends without END:VCARD.
        const int length = int(random.bounded(30));
        for (int i = 0; i < length; ++i)
            bytes += pieces[random.bounded(int(std::size(pieces)))];
        try {
            // The values 0, 1 and 2 are cast to ContactAddress, so the choices vary across rounds.
            const AddressList list = VCardReader::read(bytes, ContactAddress(random.bounded(3)));
            // Every record must have a line number and exactly as many fields as there are
            // columns. ASSERT stops the test at the first input that breaks this.
            ASSERT_EQ(list.records.size(), list.recordLines.size());
            for (const QStringList &record : list.records)
                ASSERT_EQ(record.size(), list.columns.size());
        } catch (const QuillaneError &error) {
            // A failure must still be reported as a non-empty message on a single line.
            ASSERT_FALSE(error.message().isEmpty());
            ASSERT_FALSE(error.message().contains(QLatin1Char('\n')));
        }
    }
}

} // namespace
