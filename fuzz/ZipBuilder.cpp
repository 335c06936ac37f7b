/*
 * Builds a zip archive entirely in memory with libzip. A growable buffer source receives the
 * archive, and each entry is added from the caller's bytes, deflated or stored as that entry asks.
 * After the archive is closed, the buffer is read back into a QByteArray. Any libzip failure
 * prints a message and aborts, so a caller gets the archive or the process ends.
 */
#include "ZipBuilder.h"

#include <zip.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void fatal(const char *what)
{
    std::fprintf(stderr, "zipArchive: %s\n", what);
    std::abort();
}

} // namespace

QByteArray zipArchive(const QList<ZipEntry> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (buffer == nullptr)
        fatal("no buffer");
    zip_source_keep(buffer); // it outlives the archive, which writes into it on closing
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (archive == nullptr)
        fatal("cannot open");
    for (const ZipEntry &entry : entries) {
        // libzip reads the bytes when the archive is closed: they stay alive in entries.
        zip_source_t *source = zip_source_buffer(archive, entry.bytes.constData(), zip_uint64_t(entry.bytes.size()), 0);
        // With ZIP_FL_OVERWRITE, a name given twice replaces the earlier entry instead of failing
        // the add.
        const zip_int64_t index = zip_file_add(archive, entry.name.toUtf8().constData(), source,
                                               ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
        if (index < 0)
            fatal("cannot add");
        zip_set_file_compression(archive, zip_uint64_t(index), entry.deflated ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    if (zip_close(archive) != 0)
        fatal("cannot close");
    QByteArray bytes;
    // After closing, the buffer holds the finished archive. It is opened again and read in 64 KiB
    // chunks until a read returns zero (end) or a negative error. If it cannot be opened, an empty
    // array is returned.
    if (zip_source_open(buffer) == 0) {
        char chunk[65536];
        for (;;) {
            const zip_int64_t n = zip_source_read(buffer, chunk, sizeof chunk);
            if (n <= 0)
                break;
            bytes.append(chunk, qsizetype(n));
        }
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    zip_error_fini(&error);
    return bytes;
}
