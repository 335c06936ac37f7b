#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// An address list as spreadsheet and contacts programs export it: a header row naming
// the columns, then one record per row.
//
// Reading accepts comma-, semicolon- or tab-separated text (the separator is the one
// the header row uses most; an optional first line "sep=X" names it), quoted fields
// after RFC 4180 (separators, doubled quotes and line breaks inside quotes), and the
// encodings these programs write: UTF-8 with or without a byte-order mark, UTF-16 with
// a byte-order mark, and Windows-1252 when the bytes are not valid UTF-8. Rows whose
// fields are all empty are skipped. Values and column names lose their surrounding
// blanks; line breaks inside a value become "\n".
struct AddressList
{
    enum class Encoding { Utf8, Utf8WithBom, Utf16LE, Utf16BE, Windows1252 };

    QStringList columns;
    QList<QStringList> records;  // each as long as columns
    QList<int> recordLines;      // the line of the file each record starts on, from 1
    QChar separator;
    Encoding encoding = Encoding::Utf8;

    // Reads a whole list. Throws QuillaneError with one line naming the line of the
    // file and the problem ("line 7: a quoted field is not closed", "line 4: 5 fields,
    // but the header has 4 columns", ...), or the problem alone for the file as a whole
    // (an empty list, no records, a UTF-16 text without a byte-order mark).
    static AddressList read(const QByteArray &bytes);
    // Reads the file; throws "Cannot open file <path>" and Read's errors.
    static AddressList readFile(const QString &path);

    // The text of the bytes after the encoding rules above (the byte-order mark
    // removed); throws QuillaneError for zero bytes in a text that has no UTF-16 mark.
    static QString decode(const QByteArray &bytes, Encoding *encoding = nullptr);
    static QString encodingName(Encoding encoding);
};
