#pragma once

#include <QByteArray>

#include <cstdint>

// Writes the tagged value encoding into a byte buffer; the counterpart of FilerReader.
// Integers take their shortest form, strings the short form up to 255 characters.
class FilerWriter
{
public:
    void writeListBegin();
    void writeListEnd();
    void writeInteger(std::int32_t value);
    // 8-bit characters; a short string up to 255 of them, a long string beyond.
    void writeString(const QByteArray &text);
    void writeBinary(const QByteArray &data);
    // A name inside a component stream, cut to its first 255 characters.
    void writeName(const QByteArray &name);
    void writeSignature();

    const QByteArray &data() const { return m_data; }

private:
    void writeUInt32(std::uint32_t value);

    QByteArray m_data;
};
