/*
 * Appends values to m_data in the tagged layout that FilerReader reads back. Each integer gets the
 * smallest tag whose range holds it, and strings get the short form while their length fits one
 * byte. data() returns everything written so far, in the order of the calls.
 */
#include "page/FilerWriter.h"

#include "page/FilerReader.h"

void FilerWriter::writeListBegin()
{
    m_data.append(static_cast<char>(FilerReader::ListBegin));
}

void FilerWriter::writeListEnd()
{
    m_data.append(static_cast<char>(FilerReader::EndOfList));
}

void FilerWriter::writeUInt32(std::uint32_t value)
{
    // Low byte first: 0x12345678 is written as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        m_data.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void FilerWriter::writeInteger(std::int32_t value)
{
    // The ranges are those of int8_t and int16_t. 200 does not fit in signed 8 bits, so it becomes
    // Int16 with the bytes C8 00.
    if (value >= -128 && value <= 127) {
        m_data.append(static_cast<char>(FilerReader::Int8));
        m_data.append(static_cast<char>(value & 0xFF));
    } else if (value >= -32768 && value <= 32767) {
        m_data.append(static_cast<char>(FilerReader::Int16));
        // Masking a negative value keeps its two's-complement bytes: -200 is written as 38 FF.
        m_data.append(static_cast<char>(value & 0xFF));
        m_data.append(static_cast<char>((value >> 8) & 0xFF));
    } else {
        m_data.append(static_cast<char>(FilerReader::Int32));
        writeUInt32(static_cast<std::uint32_t>(value));
    }
}

void FilerWriter::writeString(const QByteArray &text)
{
    // 255 is the largest length the single length byte after ShortString can hold.
    if (text.size() <= 255) {
        m_data.append(static_cast<char>(FilerReader::ShortString));
        m_data.append(static_cast<char>(text.size()));
    } else {
        m_data.append(static_cast<char>(FilerReader::LongString));
        writeUInt32(static_cast<std::uint32_t>(text.size()));
    }
    m_data.append(text);
}

void FilerWriter::writeBinary(const QByteArray &data)
{
    m_data.append(static_cast<char>(FilerReader::Binary));
    writeUInt32(static_cast<std::uint32_t>(data.size()));
    m_data.append(data);
}

void FilerWriter::writeName(const QByteArray &name)
{
    // Cut so that the length fits the single byte readName reads back.
    const QByteArray cut = name.left(255);
    m_data.append(static_cast<char>(cut.size()));
    m_data.append(cut);
}

void FilerWriter::writeSignature()
{
    m_data.append(QByteArrayLiteral("TPF0"));
}
