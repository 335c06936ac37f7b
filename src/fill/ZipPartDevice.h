#pragma once

#include <QIODevice>
#include <QString>

struct zip_file;

// One part of a ZipArchive being unpacked: a sequential, read-only device for
// QXmlStreamReader. It reads no further than the size the archive's directory gives
// (which ZipArchive checked against its limit); more data than that, a checksum that
// does not match or damaged compressed data end the stream early with failure() set.
class ZipPartDevice final : public QIODevice
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ZipPartDevice)

public:
    // Takes the open file over; size is the unpacked size the directory gives.
    ZipPartDevice(struct zip_file *file, const QString &name, qint64 size);
    ~ZipPartDevice() override;

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    // Why the part ended before its whole content was read; empty when it did not.
    QString failure() const { return m_failure; }
    // Throws the failure as a QuillaneError when there is one.
    void throwFailure() const;
    // Unpacks what the reader left, so that the part's checksum is checked, and throws
    // the failure if there is one.
    void finish();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    struct zip_file *m_file = nullptr;
    QString m_name;
    qint64 m_size = 0;
    qint64 m_read = 0;
    bool m_finished = false;
    QString m_failure;
};
