// The preferences (INI) reader: any bytes give a file whose keys read as strings,
// integers and booleans without harm; the file written out reads back to the same lines,
// and a key written into it reads back as written while every other line stays.
#include "FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/ProfileFile.h"
#include "platform/QuillaneError.h"

namespace {

const QStringList &sections()
{
    static const QStringList sections = {
        QStringLiteral("Zooming"), QStringLiteral("Printer"), QStringLiteral("Default Font"),
        QStringLiteral("Hints"), QStringLiteral("MRU"), QStringLiteral("TMainForm_Placement")};
    return sections;
}

// In memory where the system offers it: every write syncs the file.
QString folder()
{
    const QString memory = QStringLiteral("/dev/shm");
    static QTemporaryDir folder((QDir(memory).exists() ? memory : QDir::tempPath())
                                + QStringLiteral("/quillane-fuzz-XXXXXX"));
    return folder.path();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = inputBytes(data, size);
    const ProfileFile file = ProfileFile::fromBytes(bytes);
    for (const QString &section : sections()) {
        for (const QString &key : file.readSectionKeys(section)) {
            const QString value = file.readString(section, key, QString());
            FUZZ_CHECK(value.size() <= ProfileFile::MaxStringLength);
            const int number = file.readInteger(section, key, 7);
            FUZZ_CHECK(ProfileFile::parseInteger(value).value_or(7) == number);
            file.readBool(section, key, true);
        }
    }
    // Written out and read again, every value reads the same; the lines settle after
    // one more round (a file of mixed line ends takes the one it holds).
    const QByteArray written = file.toBytes();
    const ProfileFile reread = ProfileFile::fromBytes(written);
    for (const QString &section : sections()) {
        FUZZ_CHECK(reread.readSectionKeys(section) == file.readSectionKeys(section));
        for (const QString &key : file.readSectionKeys(section))
            FUZZ_CHECK(reread.value(section, key) == file.value(section, key));
    }
    const QByteArray settled = reread.toBytes();
    FUZZ_CHECK(ProfileFile::fromBytes(settled).toBytes() == settled);

    // One write through the file on disk, as the program stores a preference.
    const QString path = folder() + QStringLiteral("/QLNML.ini");
    {
        QFile out(path);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(out.write(bytes) == bytes.size());
    }
    ProfileFile onDisk(path);
    try {
        onDisk.writeInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), -1234);
    } catch (const QuillaneError &) {
        FUZZ_CHECK(!"the preferences file must be writable here");
    }
    const ProfileFile stored(path);
    FUZZ_CHECK(stored.readInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0) == -1234);
    for (const QString &key : file.readSectionKeys(QStringLiteral("Printer")))
        FUZZ_CHECK(stored.value(QStringLiteral("Printer"), key) == file.value(QStringLiteral("Printer"), key));
    return 0;
}
