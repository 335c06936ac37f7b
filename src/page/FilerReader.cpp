/*
 * Decodes tagged values from an in-memory buffer by moving one read position forward. Every read
 * goes through readByte or readBytes, which check the bytes left before touching m_data, so a
 * short buffer or an oversized length throws instead of reading past the end. Tags are checked
 * before their values, and numbers of more than one byte are put together low byte first.
 */
#include "page/FilerReader.h"

#include <QFile>

#include "platform/QuillaneError.h"

FilerReader::FilerReader(QByteArray data)
    : m_data(std::move(data))
{
}

QByteArray FilerReader::readFileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillaneError(QStringLiteral("Cannot open file ") + path);
    QByteArray bytes = file.readAll();
    // readAll returns whatever it managed to read, so only error() tells a complete read from one
    // cut short.
    if (file.error() != QFileDevice::NoError)
        throw QuillaneError(StreamReadError);
    return bytes;
}

std::uint8_t FilerReader::readByte()
{
    if (m_position >= m_data.size())
        throw QuillaneError(StreamReadError);
    return static_cast<std::uint8_t>(m_data[m_position++]);
}

QByteArray FilerReader::readBytes(qint64 count)
{
    // Written as count > size - position so the test cannot overflow: with 10 bytes and the
    // position at 8, only counts 0 to 2 pass, even when a long string's length says 4 billion.
    if (count < 0 || count > m_data.size() - m_position)
        throw QuillaneError(StreamReadError);
    QByteArray bytes = m_data.mid(m_position, count);
    m_position += count;
    return bytes;
}

std::uint32_t FilerReader::readUInt32()
{
    std::uint32_t value = 0;
    // Byte i is shifted by 8 * i, so the bytes 10 00 00 00 (hex) give 16.
    for (int i = 0; i < 4; ++i)
        value |= static_cast<std::uint32_t>(readByte()) << (8 * i);
    return value;
}

std::uint8_t FilerReader::peekTag() const
{
    if (m_position >= m_data.size())
        throw QuillaneError(StreamReadError);
    return static_cast<std::uint8_t>(m_data[m_position]);
}

void FilerReader::expect(std::uint8_t tag)
{
    if (readByte() != tag)
        throw QuillaneError(InvalidPropertyValue);
}

void FilerReader::readListBegin()
{
    expect(ListBegin);
}

void FilerReader::readListEnd()
{
    expect(EndOfList);
}

std::int32_t FilerReader::readInteger()
{
    switch (readByte()) {
    case Int8:
        // The cast to int8_t sign-extends, so the byte FF gives -1 rather than 255.
        return static_cast<std::int8_t>(readByte());
    case Int16: {
        const std::uint16_t low = readByte();
        const std::uint16_t high = readByte();
        // The two bytes combine as an unsigned value and are then reinterpreted as int16_t, so FF
        // FF gives -1 rather than 65535.
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(low | (high << 8)));
    }
    case Int32:
        return static_cast<std::int32_t>(readUInt32());
    default:
        throw QuillaneError(InvalidPropertyValue);
    }
}

QByteArray FilerReader::readString()
{
    switch (readByte()) {
    case ShortString:
        // A short string's length is a single byte, so it holds 0 to 255 characters.
        return readBytes(readByte());
    case LongString:
        return readBytes(readUInt32());
    default:
        throw QuillaneError(InvalidPropertyValue);
    }
}

QByteArray FilerReader::readBinary()
{
    expect(Binary);
    return readBytes(readUInt32());
}

QByteArray FilerReader::readName()
{
    return readBytes(readByte());
}

void FilerReader::readSignature()
{
    // readBytes throws StreamReadError when fewer than 4 bytes remain, before any comparison with
    // the signature.
    if (readBytes(4) != QByteArrayLiteral("TPF0"))
        throw QuillaneError(InvalidStreamFormat);
}
