// Where the program keeps its files: everything in the program folder when that folder is
// its own (portable), the user's folders and the installation's data folder when it was
// installed.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include "common/TestSupport.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramMode.h"

namespace {

// A scratch user: home, config and a documents folder, and a place for program folders.
class ProgramMode : public ::testing::Test
{
protected:
    QString path(const QString &relative) const { return m_root.path() + QLatin1Char('/') + relative; }
    void makeFolder(const QString &relative) const { ASSERT_TRUE(QDir().mkpath(path(relative))); }
    void touch(const QString &relative) const { writeFileBytes(path(relative), "x"); }

    void TearDown() override { setProgramDirectory(QString()); }

    QTemporaryDir m_root;
    ScopedVariable m_home{"HOME", path(QStringLiteral("home"))};
    ScopedVariable m_config{"XDG_CONFIG_HOME", path(QStringLiteral("home/config"))};
};

TEST_F(ProgramMode, AFolderOfItsOwnKeepsEverything)
{
    makeFolder(QStringLiteral("portable"));
    setProgramDirectory(path(QStringLiteral("portable")));
    const QString folder = path(QStringLiteral("portable/"));
    EXPECT_TRUE(isPortableInstallation());
    EXPECT_EQ(iniFileName(), folder + QStringLiteral("QLNML.ini"));
    EXPECT_EQ(dataDirectory(), folder);
    EXPECT_EQ(documentsDirectory(), folder);
    // The probe that found the folder writable leaves nothing behind.
    EXPECT_TRUE(QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
}

// A tree laid out as the package installs it, under a scratch root as the package test
// unpacks it: writable, yet an installation. This holds for root too, who may write
// anywhere.
TEST_F(ProgramMode, TheBinFolderOfAPrefixWithOurDataIsAnInstallation)
{
    makeFolder(QStringLiteral("usr/bin"));
    makeFolder(QStringLiteral("usr/share/quillane"));
    touch(QStringLiteral("usr/share/quillane/QLNML.LLO"));
    makeFolder(QStringLiteral("home/Documents"));
    setProgramDirectory(path(QStringLiteral("usr/bin")));

    EXPECT_FALSE(isPortableInstallation());
    EXPECT_EQ(installedDataDirectory(), path(QStringLiteral("usr/share/quillane/")));
    EXPECT_EQ(dataDirectory(), path(QStringLiteral("usr/share/quillane/")));
    EXPECT_EQ(iniFileName(), path(QStringLiteral("home/config/quillane/QLNML.ini")));
    EXPECT_EQ(documentsDirectory(), path(QStringLiteral("home/Documents/")));

    // The preferences folder is there to be written into; the keys are the same.
    ProfileFile(iniFileName()).writeInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 120);
    EXPECT_EQ(readFileBytes(path(QStringLiteral("home/config/quillane/QLNML.ini"))), "[Zooming]\nMain=120\n");
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("usr/bin/QLNML.ini"))));

    // Without a documents folder untitled pages go to the home folder.
    ASSERT_TRUE(QDir(path(QStringLiteral("home/Documents"))).removeRecursively());
    EXPECT_EQ(documentsDirectory(), path(QStringLiteral("home/")));
}

TEST_F(ProgramMode, ASharePrefixWithoutOurLayoutFileIsNoInstallation)
{
    makeFolder(QStringLiteral("opt/bin"));
    makeFolder(QStringLiteral("opt/share/quillane")); // empty: some other program's leftovers
    setProgramDirectory(path(QStringLiteral("opt/bin")));
    EXPECT_TRUE(installedDataDirectory().isEmpty());
    EXPECT_TRUE(isPortableInstallation());
}

// A copy in a folder its user may not write to (a shared folder, a read-only mount) keeps
// its preferences in the user's folders and reads its data from beside itself. Root
// writes into such a folder all the same, so there the copy stays portable: the question
// asked is whether a file can be made, never the permission bits.
TEST_F(ProgramMode, AFolderThatRefusesNewFilesIsAnInstallation)
{
    makeFolder(QStringLiteral("shared"));
    touch(QStringLiteral("shared/QLNML.LLO"));
    const QString folder = path(QStringLiteral("shared/"));
    ASSERT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                                  | QFileDevice::ExeOther));
    setProgramDirectory(folder);
    const bool root = geteuid() == 0;
    EXPECT_EQ(isPortableInstallation(), root);
    EXPECT_EQ(dataDirectory(), folder);
    EXPECT_EQ(iniFileName(), root ? folder + QStringLiteral("QLNML.ini")
                                  : path(QStringLiteral("home/config/quillane/QLNML.ini")));
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

} // namespace
