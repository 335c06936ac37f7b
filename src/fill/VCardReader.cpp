/*
 * Turns the bytes of a vCard file into an address list with one record per contact that has a
 * postal address. read decodes the text, rejects zero characters, and lets logicalLines join
 * folded and quoted-printable continuation lines. It then walks the lines with two pieces of
 * state: the contact being built and the depth of contacts nested inside it. parseProperty and
 * unescaped decode each property; components splits N, ORG and ADR into parts. At END:VCARD,
 * chosenAddress picks one ADR and the contact becomes a record or a warning.
 */
#include "fill/VCardReader.h"

#include <QStringDecoder>

#include <algorithm>
#include <optional>

#include "fill/ListLineFailure.h"
#include "platform/QuillaneError.h"
#include "richtext/CharsetCodec.h"

namespace {

// Record indices, in the order columnNames gives; PoBox to Country are consecutive and follow
// ADR's seven parts, so read copies them by offset, and ColumnCount sizes each record.
enum Column {
    Name,
    Prefix,
    GivenName,
    AdditionalNames,
    FamilyName,
    Suffix,
    Organization,
    Department,
    PoBox,
    ExtendedAddress,
    Street,
    City,
    Region,
    PostalCode,
    Country,
    ColumnCount
};

// A preference of an address that names none: after every PREF= (1 to 100).
constexpr int NoPreference = 101;

// One logical line; number is the physical line it starts on.
struct Line
{
    QString text;
    int number = 0;
    // Whether the line is a quoted-printable property: -1 while its colon has not come.
    int quotedPrintable = -1;
    qsizetype searched = 0; // how far the colon has been looked for

    // Searches for the colon only from where the last search stopped, so the text that
    // continuation lines append is scanned once. Once the colon is found, the answer comes from
    // the head before it and is cached; before that the answer is false.
    bool isQuotedPrintable()
    {
        if (quotedPrintable < 0) {
            const qsizetype colon = text.indexOf(QLatin1Char(':'), searched);
            searched = text.size();
            if (colon >= 0) {
                quotedPrintable = QStringView(text).left(colon).contains(QLatin1String("QUOTED-PRINTABLE"),
                                                                        Qt::CaseInsensitive);
            }
        }
        return quotedPrintable > 0;
    }
};

struct Property
{
    QString name; // upper case, without its group
    QList<std::pair<QString, QString>> parameters; // names in upper case
    QString value;

    // Every value given for key, in file order, or an empty list when there is none; key must be
    // upper case, since names are stored that way.
    QStringList parameter(const QString &key) const
    {
        QStringList values;
        for (const auto &[name, value] : parameters) {
            if (name == key)
                values.append(value);
        }
        return values;
    }
};

struct Address
{
    QStringList parts; // PO box, extended, street, locality, region, postal code, country
    QStringList types; // lower case
    // Lower is better; NoPreference ranks after any PREF= value.
    int preference = NoPreference;
};

struct Contact
{
    int line = 0;
    std::optional<QString> formattedName;
    std::optional<QStringList> name;
    std::optional<QStringList> organization;
    QList<Address> addresses;
};

// The file's lines, a folded line (one that goes on in lines starting with a blank) and
// a quoted-printable value broken by soft line breaks (a final "=") each joined into one.
QList<Line> logicalLines(const QString &text)
{
    // A line ends at \n, \r or \r\n, each counted as one physical line. A trailing break adds no
    // empty line, and empty text gives no lines.
    QList<Line> lines;
    int number = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        qsizetype end = i;
        while (end < text.size() && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        const QStringView physical = QStringView(text).mid(i, end - i);
        ++number;
        i = end;
        if (i < text.size())
            i += text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n') ? 2 : 1;

        // The soft-break rule is tested first, so a quoted-printable line ending in "=" takes the
        // next line whole, keeping even a leading blank.
        if (!lines.isEmpty()) {
            QString &last = lines.back().text;
            if (last.endsWith(QLatin1Char('=')) && lines.back().isQuotedPrintable()) {
                last.chop(1);
                last += physical;
                continue;
            }
            // A folded line loses exactly one leading blank or tab: "FN:Ann" followed by " e"
            // gives "FN:Anne".
            if (!physical.isEmpty() && (physical[0] == QLatin1Char(' ') || physical[0] == QLatin1Char('\t'))) {
                last += physical.mid(1);
                continue;
            }
        }
        lines.append({physical.toString(), number, -1, 0});
    }
    return lines;
}

// Quote characters stay in the parts, and a separator between quotes does not split. There is
// always at least one part, so empty text gives one empty part.
QStringList splitOutsideQuotes(QStringView text, QChar separator)
{
    QStringList parts;
    QString part;
    bool quoted = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == separator && !quoted) {
            parts.append(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.append(part);
    return parts;
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// "=" followed by two hex digits becomes one byte ("=41" gives "A"). Any other "=" is kept, except
// a lone "=" at the very end.
QByteArray quotedPrintableDecoded(const QByteArray &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '=' && i + 2 < text.size()) {
            const int high = hexValue(text[i + 1]);
            const int low = hexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                bytes += char(high * 16 + low);
                i += 2;
                continue;
            }
        }
        if (text[i] == '=' && i + 1 == text.size())
            continue; // a soft line break at the very end
        bytes += text[i];
    }
    return bytes;
}

// A named charset other than UTF-8 is used only when Qt knows it and it decodes without error.
// Otherwise the bytes are read as UTF-8, or as Windows-1252 when they are not valid UTF-8.
QString decodedCharset(const QByteArray &bytes, const QString &charset)
{
    if (!charset.isEmpty() && charset.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0) {
        QStringDecoder decoder(charset.toLatin1().constData());
        if (decoder.isValid()) {
            QString text = decoder.decode(bytes);
            if (!decoder.hasError())
                return text;
        }
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    return utf8.hasError() ? CharsetCodec::decodeWindows1252(bytes) : text;
}

// A property line: [group.]NAME[;PARAM=VALUE...]:value; nothing when the line has no colon.
std::optional<Property> parseProperty(const QString &line)
{
    // The first colon outside quotes ends the head, so a colon in a quoted parameter value does
    // not cut the line.
    bool quoted = false;
    qsizetype colon = -1;
    for (qsizetype i = 0; i < line.size() && colon < 0; ++i) {
        if (line[i] == QLatin1Char('"'))
            quoted = !quoted;
        else if (line[i] == QLatin1Char(':') && !quoted)
            colon = i;
    }
    if (colon < 0)
        return std::nullopt;
    const QStringList head = splitOutsideQuotes(QStringView(line).left(colon), QLatin1Char(';'));
    Property property;
    const QString qualified = head.front().trimmed();
    // Drops the group by keeping what follows the last dot: "item1.ADR" gives "ADR".
    property.name = qualified.mid(qualified.lastIndexOf(QLatin1Char('.')) + 1).toUpper();
    for (qsizetype i = 1; i < head.size(); ++i) {
        const QString &p = head[i];
        const qsizetype equals = p.indexOf(QLatin1Char('='));
        if (equals < 0) {
            // vCard 2.1 writes bare values: ;HOME;PREF;QUOTED-PRINTABLE
            const QString bare = p.trimmed().toUpper();
            // Bare encodings become ENCODING and any other bare word becomes TYPE, so ";HOME;PREF"
            // reads as TYPE=HOME and TYPE=PREF.
            const bool encoding = bare == QLatin1String("QUOTED-PRINTABLE") || bare == QLatin1String("BASE64")
                                  || bare == QLatin1String("8BIT") || bare == QLatin1String("7BIT");
            property.parameters.append({encoding ? QStringLiteral("ENCODING") : QStringLiteral("TYPE"), bare});
            continue;
        }
        QString value = p.mid(equals + 1).trimmed();
        // Only one pair of surrounding quotes is removed.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        property.parameters.append({p.left(equals).trimmed().toUpper(), value});
    }
    // The value is everything after the colon, untrimmed and still escaped; only the first
    // ENCODING counts.
    property.value = line.mid(colon + 1);
    const QStringList encodings = property.parameter(QStringLiteral("ENCODING"));
    const QString encoding = encodings.isEmpty() ? QString() : encodings.front().toUpper();
    if (encoding == QLatin1String("QUOTED-PRINTABLE")) {
        const QStringList charsets = property.parameter(QStringLiteral("CHARSET"));
        // The value is plain ASCII escapes plus any raw text, so re-encoding it as UTF-8 keeps the
        // escapes intact before they turn into bytes.
        property.value = decodedCharset(quotedPrintableDecoded(property.value.toUtf8()),
                                        charsets.isEmpty() ? QString() : charsets.front());
    } else if (encoding == QLatin1String("B") || encoding == QLatin1String("BASE64")) {
        property.value.clear(); // pictures, sounds, keys: nothing for a label
    }
    return property;
}

// The value with its escapes undone; control characters other than line breaks and tabs
// go (a quoted-printable value can hold any byte).
QString unescaped(QStringView value)
{
    // "\n" and "\N" give a line break, and "\\", "\,", "\;" and "\:" give the character itself.
    // Any other backslash is kept as is, so "\x" stays "\x".
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar next = value[i + 1];
            if (next == QLatin1Char('n') || next == QLatin1Char('N')) {
                text += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\') || next == QLatin1Char(',') || next == QLatin1Char(';')
                || next == QLatin1Char(':')) {
                text += next;
                ++i;
                continue;
            }
        }
        // A CR before an LF is dropped, and the LF is kept on the next pass; a lone CR becomes an
        // LF.
        if (c == QLatin1Char('\r')) {
            if (i + 1 < value.size() && value[i + 1] == QLatin1Char('\n'))
                continue;
            c = QLatin1Char('\n');
        }
        if (c.unicode() < 0x20 && c != QLatin1Char('\n') && c != QLatin1Char('\t'))
            continue;
        text += c;
    }
    return text;
}

// The parts of a structured value (N, ORG, ADR), split at the semicolons that are not
// escaped, each unescaped and trimmed, as many as count (more are dropped).
QStringList components(const QString &value, qsizetype count)
{
    // A backslash skips the next character, so "\;" does not split; each part is unescaped
    // afterwards. With count 2, "A\;B;C" gives "A;B" and "C".
    QStringList parts;
    qsizetype start = 0;
    // i runs up to the size itself so the last part is closed too; an empty value gives one empty
    // part before padding.
    for (qsizetype i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] == QLatin1Char('\\')) {
            ++i;
            continue;
        }
        if (i == value.size() || value[i] == QLatin1Char(';')) {
            parts.append(unescaped(QStringView(value).mid(start, i - start)).trimmed());
            start = i + 1;
        }
    }
    // Parts are padded with empty strings or cut to exactly count, so callers can index up to
    // count - 1 without a check.
    while (parts.size() < count)
        parts.append(QString());
    parts.resize(count);
    return parts;
}

Address addressOf(const Property &property)
{
    Address address;
    address.parts = components(property.value, 7);
    // A TYPE value may list several kinds, as in "home,pref"; each kind is stored lower case.
    for (const QString &type : property.parameter(QStringLiteral("TYPE"))) {
        for (const QString &t : type.split(QLatin1Char(','), Qt::SkipEmptyParts))
            address.types.append(t.trimmed().toLower());
    }
    if (address.types.contains(QLatin1String("pref")))
        address.preference = 1;
    // PREF= values that are not whole numbers from 1 to 100 are ignored; the lowest valid one
    // wins, together with pref counting as 1.
    for (const QString &pref : property.parameter(QStringLiteral("PREF"))) {
        bool ok = false;
        const int n = pref.toInt(&ok);
        if (ok && n >= 1 && n <= 100)
            address.preference = std::min(address.preference, n);
    }
    return address;
}

const Address *chosenAddress(const QList<Address> &addresses, ContactAddress choice)
{
    // Any choice other than Home or Work leaves kind empty, so every address competes.
    const QString kind = choice == ContactAddress::Home   ? QStringLiteral("home")
                         : choice == ContactAddress::Work ? QStringLiteral("work")
                                                          : QString();
    bool anyOfKind = false;
    for (const Address &a : addresses)
        anyOfKind = anyOfKind || (!kind.isEmpty() && a.types.contains(kind));
    const Address *best = nullptr;
    // The lowest preference wins, and because of the strict comparison a tie keeps the earlier
    // address. For Home, a home address without a preference, a work address with pref and a home
    // address with PREF=2 give the third. An empty list gives null.
    for (const Address &a : addresses) {
        if (anyOfKind && !a.types.contains(kind))
            continue;
        if (best == nullptr || a.preference < best->preference)
            best = &a;
    }
    return best;
}

// Empty parts are skipped, so all-empty parts give an empty string; read uses that to drop an ADR
// without content.
QString joined(const QStringList &parts, const QString &separator = QStringLiteral(" "))
{
    QStringList present;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            present.append(part);
    }
    return present.join(separator);
}

} // namespace

// The order must match the Column enum, since records are filled by those indices.
QStringList VCardReader::columnNames()
{
    return {QStringLiteral("Name"),           QStringLiteral("Prefix"),      QStringLiteral("Given Name"),
            QStringLiteral("Additional Names"), QStringLiteral("Family Name"), QStringLiteral("Suffix"),
            QStringLiteral("Organization"),   QStringLiteral("Department"),  QStringLiteral("PO Box"),
            QStringLiteral("Extended Address"), QStringLiteral("Street"),      QStringLiteral("City"),
            QStringLiteral("Region"),         QStringLiteral("Postal Code"), QStringLiteral("Country")};
}

AddressList VCardReader::read(const QByteArray &bytes, ContactAddress choice)
{
    AddressList list;
    list.format = AddressList::Format::VCard;
    list.columns = columnNames();
    const QString text = AddressList::decode(bytes, &list.encoding);
    // The line number is the count of "\n" before the first zero character plus one; with two
    // before it, it is 3.
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        failAt(int(text.left(zero).count(QLatin1Char('\n')) + 1), QStringLiteral("the list holds a zero character"));

    int contacts = 0;
    std::optional<Contact> contact;
    int nested = 0;
    // contact is empty between contacts; nested counts the open contacts inside the current one.
    for (const Line &line : logicalLines(text)) {
        if (line.text.trimmed().isEmpty())
            continue;
        const std::optional<Property> property = parseProperty(line.text);
        const bool begins = property && property->name == QLatin1String("BEGIN")
                            && property->value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
        const bool ends = property && property->name == QLatin1String("END")
                          && property->value.trimmed().compare(QLatin1String("VCARD"), Qt::CaseInsensitive) == 0;
        // Outside a contact, only BEGIN:VCARD is accepted.
        if (!contact) {
            if (!begins) {
                failAt(line.number, QStringLiteral("text outside a contact; a vCard file holds contacts from "
                                                   "BEGIN:VCARD to END:VCARD"));
            }
            contact = Contact();
            // The BEGIN line is what warnings and recordLines report for the contact.
            contact->line = line.number;
            continue;
        }
        // A 2.1 AGENT whose value starts an inline contact is followed by that contact's lines and
        // its END:VCARD, so it opens a level just like a nested BEGIN does.
        if (begins || (property && property->name == QLatin1String("AGENT")
                       && property->value.trimmed().startsWith(QLatin1String("BEGIN:VCARD"), Qt::CaseInsensitive))) {
            ++nested; // a contact inside the contact
            continue;
        }
        if (ends && nested > 0) {
            --nested;
            continue;
        }
        // Lines of nested contacts and lines without a colon are skipped.
        if (nested > 0 || !property)
            continue;
        // The first FN, N and ORG win and later ones are ignored; every ADR with some content is
        // kept.
        if (!ends) {
            if (property->name == QLatin1String("FN") && !contact->formattedName)
                contact->formattedName = unescaped(property->value).trimmed();
            else if (property->name == QLatin1String("N") && !contact->name)
                contact->name = components(property->value, 5);
            else if (property->name == QLatin1String("ORG") && !contact->organization)
                contact->organization = components(property->value, 1 + 8);
            else if (property->name == QLatin1String("ADR")) {
                Address address = addressOf(*property);
                if (!joined(address.parts).isEmpty())
                    contact->addresses.append(address);
            }
            continue;
        }

        // Counted whether or not the contact yields a record, for the error messages below.
        ++contacts;
        // A missing N or ORG becomes a list of empty strings of the size components would give, so
        // the indexing below stays in range.
        const QStringList n = contact->name.value_or(QStringList(5));
        QString name = contact->formattedName.value_or(QString());
        // Without an FN, the name is built from N as prefix, given, additional, family and suffix,
        // skipping empty parts: "Doe;John;Q;Dr.;Jr." gives "Dr. John Q Doe Jr.".
        if (name.isEmpty())
            name = joined({n[3], n[1], n[2], n[0], n[4]});
        const QStringList organization = contact->organization.value_or(QStringList(9));
        const Address *address = chosenAddress(contact->addresses, choice);
        if (address == nullptr) {
            // The warning names the person, else the organisation, else falls back to a message
            // without a name.
            const QString who = !name.isEmpty() ? name : organization.front();
            list.warnings.append(who.isEmpty()
                                     ? QStringLiteral("line %1: a contact without a name or a postal address is left out")
                                           .arg(contact->line)
                                     : QStringLiteral("line %1: the contact \"%2\" has no postal address and is left out")
                                           .arg(contact->line)
                                           .arg(AddressList::oneLine(who)));
        } else {
            QStringList record(ColumnCount);
            record[Name] = name;
            record[Prefix] = n[3];
            record[GivenName] = n[1];
            record[AdditionalNames] = n[2];
            record[FamilyName] = n[0];
            record[Suffix] = n[4];
            record[Organization] = organization.front();
            // The ORG units become the department: "Acme;Sales;East" gives "Acme" and "Sales,
            // East".
            record[Department] = joined(organization.mid(1), QStringLiteral(", "));
            for (int k = 0; k < 7; ++k)
                record[PoBox + k] = address->parts[k];
            list.records.append(record);
            // recordLines stays parallel to records, one line per record.
            list.recordLines.append(contact->line);
        }
        // Cleared so the next non-blank line must be a BEGIN:VCARD.
        contact.reset();
    }
    // A file ending inside a contact, including inside a nested one, fails at the outer contact's
    // BEGIN line.
    if (contact) {
        failAt(contact->line, QStringLiteral("the contact that begins here has no END:VCARD; the file may be cut short"));
    }
    // Includes a file of blank lines only.
    if (contacts == 0)
        throw QuillaneError(QStringLiteral("the list is empty"));
    if (list.records.isEmpty()) {
        throw QuillaneError(contacts == 1 ? QStringLiteral("the contact in the list has no postal address")
                                          : QStringLiteral("none of the %1 contacts in the list has a postal address")
                                                .arg(contacts));
    }
    return list;
}
