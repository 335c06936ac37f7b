#pragma once

#include <QByteArray>
#include <QStringList>

#include "fill/AddressList.h"

// Reads a vCard file (versions 2.1, 3.0 and 4.0, as contacts programs export them) as an
// address list: one record per contact with a postal address, in the columns
// columnNames() gives: the formatted name (FN; made from N when it is missing), N's
// parts, the organisation (ORG: its name, then its units as the department) and the
// parts of one address (ADR).
//
// A contact with several addresses gives one: among those of the kind asked for (home or
// work; all when the contact has none of that kind, or when the preferred one is asked
// for) the one the contact marks as preferred (TYPE=pref, or the lowest PREF=), else the
// first in the file. A contact without any address is left out, with a warning naming
// its line; a file whose contacts all lack one is an error.
//
// Text: folded lines are joined; quoted-printable values (2.1 and 3.0 exports) are
// decoded, in their CHARSET when they name one (else UTF-8, or Windows-1252 when not
// valid UTF-8); escapes \\ \, \; \n are undone; group prefixes (item1.ADR) are ignored;
// line breaks inside a value become "\n". Contacts inside a contact (AGENT) are skipped.
class VCardReader
{
public:
    static AddressList read(const QByteArray &bytes, ContactAddress choice = ContactAddress::Preferred);
    // Name, Prefix, Given Name, Additional Names, Family Name, Suffix, Organization,
    // Department, PO Box, Extended Address, Street, City, Region, Postal Code, Country.
    static QStringList columnNames();
};
