#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Reads the tagged little-endian value encoding shared by the layout file and the label
// page file from a byte buffer. Every failure throws QuillaneError with one of the texts
// below; the reader never reads outside its buffer, whatever the bytes say.
class FilerReader
{
public:
    static inline const QString InvalidPropertyValue = QStringLiteral("Invalid property value");
    static inline const QString StreamReadError = QStringLiteral("Stream read error");
    static inline const QString InvalidStreamFormat = QStringLiteral("Invalid stream format");

    enum Tag : std::uint8_t {
        EndOfList = 0x00,
        ListBegin = 0x01,
        Int8 = 0x02,
        Int16 = 0x03,
        Int32 = 0x04,
        ShortString = 0x06,
        Binary = 0x0A,
        LongString = 0x0C,
    };

    explicit FilerReader(QByteArray data);

    // The whole file; throws "Cannot open file <path>" when it cannot be read.
    static QByteArray readFileBytes(const QString &path);

    void readListBegin();
    void readListEnd();
    // Any of the three integer forms, sign-extended.
    std::int32_t readInteger();
    // A short or a long string, as its 8-bit characters.
    QByteArray readString();
    QByteArray readBinary();
    // A name inside a component stream: a length byte and the characters, no tag.
    QByteArray readName();
    // The 4 bytes "TPF0" that open a component stream.
    void readSignature();

    // The tag of the next value without consuming it; throws at the end of the data.
    std::uint8_t peekTag() const;
    bool atEnd() const { return m_position >= m_data.size(); }
    qsizetype position() const { return m_position; }

private:
    std::uint8_t readByte();
    QByteArray readBytes(qint64 count);
    std::uint32_t readUInt32();
    void expect(std::uint8_t tag);

    QByteArray m_data;
    qsizetype m_position = 0;
};
