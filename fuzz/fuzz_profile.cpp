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

const QStringList &Sections()
{
    static const QStringList sections = {
        QStringLiteral("Zooming"), QStringLiteral("Printer"), QStringLiteral("Default Font"),
        QStringLiteral("Hints"), QStringLiteral("MRU"), QStringLiteral("TMainForm_Placement")};
    return sections;
}

// In memory where the system offers it: every write syncs the file.
QString Folder()
{
    const QString memory = QStringLiteral("/dev/shm");
    static QTemporaryDir folder((QDir(memory).exists() ? memory : QDir::tempPath())
                                + QStringLiteral("/quillane-fuzz-XXXXXX"));
    return folder.path();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnsureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = InputBytes(data, size);
    const ProfileFile file = ProfileFile::FromBytes(bytes);
    for (const QString &section : Sections()) {
        for (const QString &key : file.ReadSectionKeys(section)) {
            const QString value = file.ReadString(section, key, QString());
            FUZZ_CHECK(value.size() <= ProfileFile::MaxStringLength);
            const int number = file.ReadInteger(section, key, 7);
            FUZZ_CHECK(ProfileFile::ParseInteger(value).value_or(7) == number);
            file.ReadBool(section, key, true);
        }
    }
    // Written out and read again, every value reads the same; the lines settle after
    // one more round (a file of mixed line ends takes the one it holds).
    const QByteArray written = file.ToBytes();
    const ProfileFile reread = ProfileFile::FromBytes(written);
    for (const QString &section : Sections()) {
        FUZZ_CHECK(reread.ReadSectionKeys(section) == file.ReadSectionKeys(section));
        for (const QString &key : file.ReadSectionKeys(section))
            FUZZ_CHECK(reread.Value(section, key) == file.Value(section, key));
    }
    const QByteArray settled = reread.ToBytes();
    FUZZ_CHECK(ProfileFile::FromBytes(settled).ToBytes() == settled);

    // One write through the file on disk, as the program stores a preference.
    const QString path = Folder() + QStringLiteral("/QLNML.ini");
    {
        QFile out(path);
        FUZZ_CHECK(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(out.write(bytes) == bytes.size());
    }
    ProfileFile onDisk(path);
    try {
        onDisk.WriteInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), -1234);
    } catch (const QuillaneError &) {
        FUZZ_CHECK(!"the preferences file must be writable here");
    }
    const ProfileFile stored(path);
    FUZZ_CHECK(stored.ReadInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0) == -1234);
    for (const QString &key : file.ReadSectionKeys(QStringLiteral("Printer")))
        FUZZ_CHECK(stored.Value(QStringLiteral("Printer"), key) == file.Value(QStringLiteral("Printer"), key));
    return 0;
}
