#pragma once

#include <QByteArray>

#include <cstdint>

// Writes the tagged value encoding into a byte buffer; the counterpart of FilerReader.
// Integers take their shortest form, strings the short form up to 255 characters.
class FilerWriter
{
public:
    void WriteListBegin();
    void WriteListEnd();
    void WriteInteger(std::int32_t value);
    // 8-bit characters; a short string up to 255 of them, a long string beyond.
    void WriteString(const QByteArray &text);
    void WriteBinary(const QByteArray &data);
    // A name inside a component stream, cut to its first 255 characters.
    void WriteName(const QByteArray &name);
    void WriteSignature();

    const QByteArray &Data() const { return m_data; }

private:
    void WriteUInt32(std::uint32_t value);

    QByteArray m_data;
};
