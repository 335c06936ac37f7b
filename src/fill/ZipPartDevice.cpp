/*
 * Streams one zip entry through libzip as a read-only, sequential QIODevice that never unpacks
 * more than one byte past the size the directory promised. readData() ends the stream early and
 * records a message in m_failure when the data is damaged, holds too much or is cut short. Callers
 * raise that message through throwFailure(), or through finish(), which first drains the rest.
 */
#include "fill/ZipPartDevice.h"

#include <zip.h>

#include <algorithm>

#include "platform/QuillaneError.h"

ZipPartDevice::ZipPartDevice(zip_file_t *file, const QString &name, qint64 size)
    : m_file(file)
    , m_name(name)
    , m_size(size)
{
}

ZipPartDevice::~ZipPartDevice()
{
    zip_fclose(m_file);
}

bool ZipPartDevice::atEnd() const
{
    // End comes only once readData has signalled it and QIODevice's own buffer is empty.
    return m_finished && QIODevice::atEnd();
}

void ZipPartDevice::throwFailure() const
{
    if (!m_failure.isEmpty())
        throw QuillaneError(m_failure);
}

void ZipPartDevice::finish()
{
    char buffer[16384];
    while (read(buffer, sizeof buffer) > 0) {
    }
    throwFailure();
}

qint64 ZipPartDevice::readData(char *data, qint64 maxSize)
{
    if (m_finished)
        return -1;
    if (maxSize <= 0)
        return 0;
    // One byte past the promised size is asked for, so that a part holding more than
    // its directory entry says is noticed instead of being unpacked without end.
    const qint64 wanted = std::min(maxSize, m_size - m_read + 1);
    // With m_size 100 and m_read 100, wanted is 1. A returned byte makes m_read 101 and fails
    // below; a return of 0 ends the stream cleanly.
    const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(wanted));
    if (n < 0) {
        m_finished = true;
        m_failure = QStringLiteral("the spreadsheet is damaged: its part %1 cannot be unpacked (%2)")
                        .arg(m_name, QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_file))));
        return -1;
    }
    m_read += n;
    if (m_read > m_size) {
        m_finished = true;
        m_failure = QStringLiteral("the spreadsheet is damaged: its part %1 holds more than the archive's directory "
                                   "says")
                        .arg(m_name);
        return -1;
    }
    if (n == 0) {
        m_finished = true;
        // Ending early sets a failure only when fewer bytes arrived than promised.
        if (m_read < m_size) {
            m_failure = QStringLiteral("the spreadsheet is damaged: its part %1 is cut short").arg(m_name);
        }
        return -1;
    }
    return n;
}

qint64 ZipPartDevice::writeData(const char *, qint64)
{
    // Refuses every write.
    return -1;
}
