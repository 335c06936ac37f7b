#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class ZipPartDevice;
struct zip;

// A zip archive in memory, as spreadsheets are stored (libzip), read with bounds: a part
// is unpacked only when its directory entry promises no more than the caller's limit and
// it is stored or deflated without encryption, and unpacking stops at that limit whatever
// the compressed data holds, so a zip bomb costs neither memory nor time. Every failure is
// a QuillaneError with one line saying what is wrong with the file.
class ZipArchive
{
public:
    // Throws when the bytes are no readable zip archive (cut short, damaged directory).
    explicit ZipArchive(const QByteArray &bytes);
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool contains(const QString &name) const;
    // The whole part, at most limit bytes; throws when it is missing, larger, damaged.
    QByteArray read(const QString &name, qint64 limit) const;
    // The part as a stream for a reader that does not need it whole; the same checks,
    // made before the first byte is unpacked and while unpacking (ZipPartDevice::failure).
    std::unique_ptr<ZipPartDevice> open(const QString &name, qint64 limit) const;

private:
    QByteArray m_bytes; // libzip reads from it in place
    struct zip *m_zip = nullptr;
};
