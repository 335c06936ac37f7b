#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Which of a contact's postal addresses a vCard list gives (see VCardReader).
enum class ContactAddress { Preferred, Home, Work };

struct AddressListOptions
{
    // The sheet of a spreadsheet to read, by its name (case ignored when no sheet has it
    // exactly); empty: the first sheet. Naming a sheet for a list that is no spreadsheet
    // is an error.
    QString sheet;
    ContactAddress contactAddress = ContactAddress::Preferred;
};

// An address list as spreadsheet and contacts programs keep or export it: named columns,
// then one record per address.
//
// read() tells the kinds apart by their bytes, whatever the file is called: a zip
// archive is an OpenDocument spreadsheet (.ods, OdsReader; also its flat XML form, .fods)
// or an Office Open XML workbook (.xlsx, XlsxReader), text that begins with BEGIN:VCARD is a vCard file of
// contacts (VCardReader), anything else is read as delimited text (readDelimited).
//
// Delimited text: a header row naming the columns, then one record per row; comma-,
// semicolon- or tab-separated (the separator is the one the header row uses most; an
// optional first line "sep=X" names it), quoted fields after RFC 4180 (separators,
// doubled quotes and line breaks inside quotes), and the encodings these programs write:
// UTF-8 with or without a byte-order mark, UTF-16 with a byte-order mark, and
// Windows-1252 when the bytes are not valid UTF-8. Rows whose fields are all empty are
// skipped. Values and column names lose their surrounding blanks; line breaks inside a
// value become "\n".
struct AddressList
{
    enum class Encoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Windows1252 };
    enum class Format { Delimited, VCard, OpenDocument, OfficeOpenXml };

    QStringList columns;
    // The names the header row gives to more than one column (case ignored), each once as
    // first written. Such a name names no column: a spreadsheet's columns of that name are
    // left out, delimited text's stay without a name; a model label whose field names one
    // is refused saying so (LabelFill), any other fill goes on without them.
    QStringList repeatedColumns;
    QList<QStringList> records;  // each as long as columns
    // Where each record starts, from 1: the line of a text file (for a vCard the line of
    // the contact's BEGIN:VCARD), the row of a spreadsheet.
    QList<int> recordLines;
    Format format = Format::Delimited;
    QChar separator;                      // of delimited text
    Encoding encoding = Encoding::Utf8;   // of delimited text and vCards
    // What the reader left out, one line each naming its line ("line 12: the contact
    // Ann Archer has no postal address and is left out").
    QStringList warnings;

    // Reads a whole list of any of the kinds above. Throws QuillaneError with one line
    // naming the line (or row) of the file and the problem ("line 7: a quoted field is not
    // closed", "line 4: 5 fields, but the header has 4 columns", ...), or the problem
    // alone for the file as a whole (an empty list, no records, a UTF-16 text without a
    // byte-order mark, a damaged zip archive, a sheet the workbook does not have).
    static AddressList read(const QByteArray &bytes, const AddressListOptions &options = {});
    // Reads the file; throws "Cannot open file <path>" and read's errors.
    static AddressList readFile(const QString &path, const AddressListOptions &options = {});
    // Whether read takes a list that begins with these bytes (its first 4 KB or all of
    // it) for delimited text.
    static bool isDelimited(const QByteArray &head);
    // Reads delimited text, whatever the bytes look like.
    static AddressList readDelimited(const QByteArray &bytes);

    // The text of the bytes after the encoding rules above (the byte-order mark
    // removed); throws QuillaneError for zero bytes in a text that has no UTF-16 mark.
    static QString decode(const QByteArray &bytes, Encoding *encoding = nullptr);
    static QString encodingName(Encoding encoding);
    // A text from the list as it can stand inside a one-line message: line breaks and
    // other control characters become blanks.
    static QString oneLine(QString text);
};
