/*
 * Appends values to m_data in the tagged little-endian layout that FilerReader parses, each write
 * placed right after the previous one, so the write order is the read order.
 */
#include "sheet/FilerWriter.h"

#include "sheet/FilerReader.h"

void FilerWriter::WriteListBegin()
{
    m_data.append(static_cast<char>(FilerReader::ListBegin));
}

void FilerWriter::WriteListEnd()
{
    m_data.append(static_cast<char>(FilerReader::EndOfList));
}

void FilerWriter::WriteUInt32(std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        m_data.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void FilerWriter::WriteInteger(std::int32_t value)
{
    // The narrowest form wins: 100 gives Int8 then 0x64; 1000 gives Int16 then E8 03; 40000 takes
    // Int32.
    if (value >= -128 && value <= 127) {
        m_data.append(static_cast<char>(FilerReader::Int8));
        m_data.append(static_cast<char>(value & 0xFF));
    } else if (value >= -32768 && value <= 32767) {
        m_data.append(static_cast<char>(FilerReader::Int16));
        // Negatives keep two's-complement bytes: -200 writes 38 FF, which the reader sign-extends
        // back to -200.
        m_data.append(static_cast<char>(value & 0xFF));
        m_data.append(static_cast<char>((value >> 8) & 0xFF));
    } else {
        m_data.append(static_cast<char>(FilerReader::Int32));
        WriteUInt32(static_cast<std::uint32_t>(value));
    }
}

void FilerWriter::WriteString(const QByteArray &text)
{
    if (text.size() <= 255) {
        m_data.append(static_cast<char>(FilerReader::ShortString));
        // A size of at most 255 fits the single length byte.
        m_data.append(static_cast<char>(text.size()));
    } else {
        m_data.append(static_cast<char>(FilerReader::LongString));
        WriteUInt32(static_cast<std::uint32_t>(text.size()));
    }
    m_data.append(text);
}

void FilerWriter::WriteBinary(const QByteArray &data)
{
    m_data.append(static_cast<char>(FilerReader::Binary));
    WriteUInt32(static_cast<std::uint32_t>(data.size()));
    m_data.append(data);
}

void FilerWriter::WriteName(const QByteArray &name)
{
    // Cutting to 255 keeps the length byte from wrapping; no tag precedes it, matching ReadName.
    const QByteArray cut = name.left(255);
    m_data.append(static_cast<char>(cut.size()));
    m_data.append(cut);
}

void FilerWriter::WriteSignature()
{
    // Written bare, with no tag or length, as ReadSignature expects.
    m_data.append(QByteArrayLiteral("TPF0"));
}
