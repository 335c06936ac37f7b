#pragma once

#include <QStringList>

#include <functional>
#include <memory>

#include "fill/AddressList.h"

// An address list read one record at a time, so a fill of any length holds one record
// and never the whole list. The columns are known once the reader is made.
class AddressListReader
{
public:
    virtual ~AddressListReader() = default;

    const QStringList &columns() const { return m_columns; }
    // The names the header gives to more than one column (AddressList::repeatedColumns).
    const QStringList &repeatedColumns() const { return m_repeatedColumns; }
    // The next record (as long as columns) and where it starts in the list (as
    // AddressList::recordLines); false after the last. Throws QuillaneError as
    // AddressList::read does, when the reader comes to the fault.
    virtual bool next(QStringList &record, int &line) = 0;
    // What the reader left out, as AddressList::warnings (a vCard's contacts without an
    // address); complete once next has returned false.
    virtual QStringList warnings() const { return {}; }

    // The records of a list already read.
    static std::unique_ptr<AddressListReader> fromList(AddressList list);

protected:
    QStringList m_columns;
    QStringList m_repeatedColumns;
};

// Where a fill's records come from: each call gives a reader from the first record, so a
// fill can read the list again (its checking pass, then the sheets; again from the start
// when a preview goes back).
using AddressSource = std::function<std::unique_ptr<AddressListReader>()>;

namespace AddressSources {
// A list already read.
AddressSource fromList(AddressList list);
// The list in a file, of any kind AddressList::read knows. Delimited text is read from
// the file in pieces whenever a reader is made; spreadsheets and vCard files, which are
// bounded, are read whole once, here. Throws QuillaneError: "Cannot open file <path>",
// and read's errors for the whole-read kinds (a delimited list's faults come when its
// reader is made or reaches them).
AddressSource fromFile(const QString &path, const AddressListOptions &options = {});
}
