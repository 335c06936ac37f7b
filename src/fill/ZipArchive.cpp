/*
 * Gives read access to a zip archive held in memory through libzip, and reports every fault of the
 * file as a QuillaneError. The constructor opens the archive's directory over the stored bytes.
 * open() checks one part's directory entry before anything is unpacked: the part must exist, its
 * stat must be readable, it must be unencrypted, stored or deflated, and within the caller's
 * limit. It then hands the part out as a ZipPartDevice, and read() drains such a device into one
 * byte array. Faults found while unpacking stay in the device until read() calls throwFailure()
 * after its loop.
 */
#include "fill/ZipArchive.h"

#include <zip.h>

#include "fill/ZipPartDevice.h"
#include "platform/QuillaneError.h"

namespace {

// libzip's reason in a few words of our own where the file is at fault.
QString reasonOf(zip_error_t *error)
{
    switch (zip_error_code_zip(error)) {
    case ZIP_ER_NOZIP:
    case ZIP_ER_EOF:
    // Three codes that all mean the directory could not be found or trusted share one message.
    case ZIP_ER_INCONS: return QStringLiteral("its directory is missing or damaged; the file may be cut short");
    case ZIP_ER_MULTIDISK: return QStringLiteral("it is split over several files");
    case ZIP_ER_MEMORY: return QStringLiteral("there is not enough memory");
    default: return QString::fromUtf8(zip_error_strerror(error));
    }
}

QString megabytes(qint64 bytes)
{
    // Rounds up to whole megabytes: 1 byte gives "1 MB", 1048577 bytes give "2 MB".
    return QString::number((bytes + (1 << 20) - 1) >> 20) + QStringLiteral(" MB");
}

} // namespace

ZipArchive::ZipArchive(const QByteArray &bytes)
    : m_bytes(bytes)
{
    zip_error_t error;
    zip_error_init(&error);
    // Flag 0 leaves the buffer owned by m_bytes, so that member must live as long as m_zip, which
    // reads it in place.
    zip_source_t *source = zip_source_buffer_create(m_bytes.constData(), zip_uint64_t(m_bytes.size()), 0, &error);
    if (source != nullptr) {
        m_zip = zip_open_from_source(source, ZIP_RDONLY, &error);
        // A source whose open failed still belongs to the caller and is freed here; on success the
        // zip handle owns it.
        if (m_zip == nullptr)
            zip_source_free(source);
    }
    if (m_zip == nullptr) {
        // The reason is taken before zip_error_fini releases the error.
        const QString reason = reasonOf(&error);
        zip_error_fini(&error);
        fail(QStringLiteral("the file is a damaged zip archive (a spreadsheet is one): ") + reason);
    }
    zip_error_fini(&error);
}

ZipArchive::~ZipArchive()
{
    if (m_zip != nullptr)
        zip_discard(m_zip); // read only: nothing to write back
}

bool ZipArchive::contains(const QString &name) const
{
    return zip_name_locate(m_zip, name.toUtf8().constData(), 0) >= 0;
}

std::unique_ptr<ZipPartDevice> ZipArchive::open(const QString &name, qint64 limit) const
{
    const zip_int64_t index = zip_name_locate(m_zip, name.toUtf8().constData(), 0);
    if (index < 0)
        fail(QStringLiteral("the spreadsheet is damaged: its part %1 is missing").arg(name));
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0)
        fail(QStringLiteral("the spreadsheet is damaged: its part %1 cannot be read").arg(name));
    // A stat field whose valid bit is unset holds no value to trust, so all three must be set
    // before they are compared.
    const zip_uint64_t needed = ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
    if ((stat.valid & needed) != needed)
        fail(QStringLiteral("the spreadsheet is damaged: its part %1 cannot be read").arg(name));
    if (stat.encryption_method != ZIP_EM_NONE)
        fail(QStringLiteral("the spreadsheet is protected by a password: save it without one"));
    if (stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE) {
        fail(QStringLiteral("the spreadsheet's part %1 is packed in a way spreadsheets are not (zip method %2)")
                 .arg(name)
                 .arg(stat.comp_method));
    }
    // The directory's size is where the device later stops, so this bound also bounds the
    // unpacking. For the message only, a size beyond 2^50 is clamped so that it fits in qint64.
    if (stat.size > zip_uint64_t(limit)) {
        fail(QStringLiteral("the spreadsheet's part %1 would unpack to %2, more than the %3 a list may hold")
                 .arg(name, megabytes(stat.size > zip_uint64_t(1) << 50 ? qint64(1) << 50 : qint64(stat.size)),
                      megabytes(limit)));
    }
    zip_file_t *file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (file == nullptr) {
        fail(QStringLiteral("the spreadsheet is damaged: its part %1 cannot be unpacked (%2)")
                 .arg(name, reasonOf(zip_get_error(m_zip))));
    }
    auto device = std::make_unique<ZipPartDevice>(file, name, qint64(stat.size));
    // Opened here so that callers receive a device ready to read.
    device->open(QIODevice::ReadOnly);
    return device;
}

QByteArray ZipArchive::read(const QString &name, qint64 limit) const
{
    const std::unique_ptr<ZipPartDevice> device = open(name, limit);
    QByteArray bytes;
    char buffer[16384];
    // Loops until readData reports the end or nothing more. A damaged part also ends the loop this
    // way, so its failure is raised only after the loop.
    for (;;) {
        const qint64 n = device->read(buffer, sizeof buffer);
        if (n <= 0)
            break;
        bytes.append(buffer, n);
    }
    device->throwFailure();
    return bytes;
}
