/*
 * Reads tagged values in sequence from an in-memory byte buffer, with m_position marking the next
 * unread byte. Every read checks that enough bytes remain and throws QuillaneError on short data
 * or an unexpected tag. Multi-byte numbers are little-endian, and callers must read values in the
 * same order FilerWriter wrote them.
 */
#include "sheet/FilerReader.h"

#include <QFile>

#include "platform/QuillaneError.h"

FilerReader::FilerReader(QByteArray data)
    : m_data(std::move(data))
{
}

QByteArray FilerReader::ReadFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillaneError(QStringLiteral("Cannot open file ") + path);
    QByteArray bytes = file.readAll();
    // readAll can return partial data, so the device error is checked after it rather than
    // trusting the returned bytes.
    if (file.error() != QFileDevice::NoError)
        throw QuillaneError(StreamReadError);
    return bytes;
}

std::uint8_t FilerReader::ReadByte()
{
    if (m_position >= m_data.size())
        throw QuillaneError(StreamReadError);
    return static_cast<std::uint8_t>(m_data[m_position++]);
}

QByteArray FilerReader::ReadBytes(qint64 count)
{
    // Comparing against the bytes that remain, instead of m_position + count, cannot overflow; a
    // negative count is rejected too.
    if (count < 0 || count > m_data.size() - m_position)
        throw QuillaneError(StreamReadError);
    QByteArray bytes = m_data.mid(m_position, count);
    m_position += count;
    return bytes;
}

std::uint32_t FilerReader::ReadUInt32()
{
    std::uint32_t value = 0;
    // Little-endian: bytes 01 02 03 04 give 0x04030201.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(ReadByte()) << (8 * i);
    return value;
}

// Does not advance, so a loop can stop at an end-of-list tag and leave it for ReadListEnd.
std::uint8_t FilerReader::PeekTag() const
{
    if (m_position >= m_data.size())
        throw QuillaneError(StreamReadError);
    return static_cast<std::uint8_t>(m_data[m_position]);
}

void FilerReader::Expect(std::uint8_t tag)
{
    if (ReadByte() != tag)
        throw QuillaneError(InvalidPropertyValue);
}

void FilerReader::ReadListBegin()
{
    Expect(ListBegin);
}

void FilerReader::ReadListEnd()
{
    Expect(EndOfList);
}

std::int32_t FilerReader::ReadInteger()
{
    switch (ReadByte()) {
    case Int8:
        // The byte is sign-extended: 0xFF gives -1.
        return static_cast<std::int8_t>(ReadByte());
    case Int16: {
        const std::uint16_t low = ReadByte();
        const std::uint16_t high = ReadByte();
        // Low byte first: 0x34 0x12 gives 0x1234, while 0x00 0x80 gives -32768.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    case Int32:
        return static_cast<std::int32_t>(ReadUInt32());
    default:
        throw QuillaneError(InvalidPropertyValue);
    }
}

QByteArray FilerReader::ReadString()
{
    switch (ReadByte()) {
    case ShortString:
        return ReadBytes(ReadByte());
    case LongString:
        // An oversized length only fails ReadBytes' bounds check; nothing is allocated first.
        return ReadBytes(ReadUInt32());
    default:
        throw QuillaneError(InvalidPropertyValue);
    }
}

QByteArray FilerReader::ReadBinary()
{
    Expect(Binary);
    return ReadBytes(ReadUInt32());
}

QByteArray FilerReader::ReadName()
{
    // Names have no tag, only a one-byte length, so they hold at most 255 bytes.
    return ReadBytes(ReadByte());
}

void FilerReader::ReadSignature()
{
    if (ReadBytes(4) != QByteArrayLiteral("TPF0"))
        throw QuillaneError(InvalidStreamFormat);
}
