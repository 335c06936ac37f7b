#pragma once

#include <QString>
#include <QStringDecoder>

#include <memory>

#include "fill/AddressListReader.h"

class QIODevice;

// Comma-, semicolon- or tab-separated text read from a device in pieces of 64 KB, with
// the rules of AddressList::readDelimited (which reads through it): the same encodings,
// quoting, separators, skipped rows, errors and line numbers.
//
// Making the reader reads the bytes once to learn their encoding (Windows-1252 when any
// byte sequence is not UTF-8), then the header row.
class DelimitedListReader final : public AddressListReader
{
public:
    // The device is open for reading and can seek back to its start. Throws
    // QuillaneError for zero bytes, a zero character and an empty list. Columns whose name
    // the header row repeats are left without a name (repeatedColumns).
    explicit DelimitedListReader(std::unique_ptr<QIODevice> device);
    ~DelimitedListReader() override;

    bool next(QStringList &record, int &line) override;

    QChar separator() const { return m_separator; }
    AddressList::Encoding encoding() const { return m_encoding; }

    struct Row
    {
        QStringList fields;
        int line = 0;
    };

private:
    void findEncoding();
    void readChunk();
    bool readRow(Row &row);

    std::unique_ptr<QIODevice> m_device;
    AddressList::Encoding m_encoding = AddressList::Encoding::Utf8;
    QStringDecoder m_utf16;
    QByteArray m_partial;  // the start of a UTF-8 sequence that the next piece finishes
    QString m_text;        // decoded, from the row being read on
    qsizetype m_position = 0;
    bool m_textEnds = false;
    int m_line = 1;
    QChar m_separator;
    qint64 m_records = 0;
};
