/*
 * Exercises ProfileFile, an INI-style store that reads from bytes in memory or from a path and
 * compares section and key names without regard to case. Reads fall back to the caller's default
 * when a key is missing or a value does not parse. Writes go to disk at once and keep the file's
 * other lines, its comments and its line endings. Failed writes throw QuillaneError and leave the
 * existing file and folder as they were, with no stray temporary file. The last test shows
 * malformed lines being tolerated.
 */
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "common/FaultInjection.h"
#include "platform/ProfileFile.h"
#include "platform/QuillaneError.h"

#include "common/TestSupport.h"

namespace {

// expected is what readInteger returns for value when it is given 10 as the default.
struct IntegerCase
{
    const char *value;
    int expected; // with default 10
};

// Decimal, 0x or 0X hex and $ hex all parse and surrounding spaces are ignored; $FFFFFFFF wraps to
// -1; trailing junk, a bare prefix, a fraction or anything outside the 32-bit range gives the
// default.
TEST(ProfileFile, ReadsIntegersInEveryWrittenForm)
{
    const IntegerCase cases[] = {
        {"12", 12},      {"-7", -7},        {"0x0C", 12},   {"0X1f", 31},
        {"$10", 16},     {"$FFFFFFFF", -1}, {"0x", 10},     {"twelve", 10},
        {"", 10},        {"12abc", 10},     {" 42 ", 42},   {"99999999999", 10},
        {"-2147483648", -2147483647 - 1},   {"2147483647", 2147483647},
        {"1.5", 10},     {"$", 10},         {"0x1G", 10},
    };
    for (const IntegerCase &c : cases) {
        // Each value becomes the only key of its own section, so the cases cannot affect one
        // another.
        const ProfileFile file = ProfileFile::fromBytes(QByteArray("[Default Font]\nSize=") + c.value + '\n');
        EXPECT_EQ(file.readInteger(QStringLiteral("Default Font"), QStringLiteral("Size"), 10), c.expected)
            << "value '" << c.value << "'";
    }
}

// The file uses CRLF line endings and differently cased names; readBool counts any nonzero integer
// as true (Bold=5).
TEST(ProfileFile, NamesCompareWithoutCaseAndMissingKeysGiveDefaults)
{
    const ProfileFile file = ProfileFile::fromBytes(
        "[Hints]\r\nOn=0\r\n[default font]\r\nNAME=Courier New\r\nBold=5\r\n");
    EXPECT_FALSE(file.readBool(QStringLiteral("HINTS"), QStringLiteral("on"), true));
    EXPECT_EQ(file.readString(QStringLiteral("Default Font"), QStringLiteral("Name"), QStringLiteral("Arial")),
              QStringLiteral("Courier New"));
    EXPECT_TRUE(file.readBool(QStringLiteral("Default Font"), QStringLiteral("Bold"), false));
    EXPECT_FALSE(file.readBool(QStringLiteral("Default Font"), QStringLiteral("Italic"), false));
    EXPECT_EQ(file.readInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 100), 100);
}

// Keys come back in the order they appear in the file, not sorted, with the ';' comment line
// skipped; a 2000-character value is cut to MaxStringLength.
TEST(ProfileFile, ListsKeysInFileOrderAndCutsLongStrings)
{
    const QByteArray longPath(2000, 'x');
    const ProfileFile file = ProfileFile::fromBytes(
        "[MRU]\nF3=/c.QLN\n; note\nF0=/a.QLN\nF1=" + longPath + "\n[Other]\nF9=/z\n");
    EXPECT_EQ(file.readSectionKeys(QStringLiteral("mru")),
              (QStringList{QStringLiteral("F3"), QStringLiteral("F0"), QStringLiteral("F1")}));
    EXPECT_EQ(file.readString(QStringLiteral("MRU"), QStringLiteral("F1"), QString()).size(),
              ProfileFile::MaxStringLength);
}

// The first write creates both the file and the section with LF endings.
TEST(ProfileFile, WritesCreateFileAndSectionAndKeepOtherLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QLNML.ini"));
    {
        ProfileFile file(path);
        file.writeInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 90);
    }
    EXPECT_EQ(readFileBytes(path), QByteArray("[Zooming]\nMain=90\n"));

    // This content is in CRLF form with spaces around '=' and a lower-case key.
    writeFileBytes(path, "; hand-written comment\r\n[Zooming]\r\nmain = 80\r\nProp=30\r\n\r\n[Extra]\r\nKeep=me\r\n");
    ProfileFile file(path);
    file.writeInteger(QStringLiteral("ZOOMING"), QStringLiteral("Main"), 70);
    file.writeBool(QStringLiteral("Hints"), QStringLiteral("On"), false);
    file.writeString(QStringLiteral("Extra"), QStringLiteral("New"), QStringLiteral("value"));
    // The expected bytes show that the matched key is rewritten in the caller's spelling without
    // the spaces, a new key goes at the end of its section, and a new section is added after a
    // blank line, all in the file's own CRLF endings.
    EXPECT_EQ(readFileBytes(path), QByteArray("; hand-written comment\r\n[Zooming]\r\nMain=70\r\nProp=30\r\n\r\n"
                                        "[Extra]\r\nKeep=me\r\nNew=value\r\n\r\n[Hints]\r\nOn=0\r\n"));
    // A fresh object reading from the path sees the rewritten value.
    EXPECT_EQ(ProfileFile(path).readInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 0), 70);
}

TEST(ProfileFile, EraseSectionRemovesOnlyThatSection)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.ini"));
    writeFileBytes(path, "[A]\nx=1\n[MRU]\nF0=/a\nF1=/b\n[B]\ny=2\n");
    ProfileFile file(path);
    // Erasing removes the header and all of its keys, so the following write adds the section anew
    // at the end of the file.
    file.eraseSection(QStringLiteral("mru"));
    file.writeString(QStringLiteral("MRU"), QStringLiteral("F0"), QStringLiteral("/c"));
    EXPECT_EQ(readFileBytes(path), QByteArray("[A]\nx=1\n[B]\ny=2\n\n[MRU]\nF0=/c\n"));
}

TEST(ProfileFile, WriteIntoMissingFolderRaisesUnableToWrite)
{
    QTemporaryDir dir;
    // The missing folder is not created, so the write must fail.
    const QString path = dir.filePath(QStringLiteral("missing/QLNML.ini"));
    ProfileFile file(path);
    try {
        file.writeInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 90);
        FAIL() << "write succeeded";
    } catch (const QuillaneError &error) {
        // The message names the full path that could not be written.
        EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + path);
    }
}

TEST(ProfileFile, FailedWriteLeavesNeighbouringFilesAlone)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QLNML.ini"));
    writeFileBytes(path, "[Zooming]\nMain=80\n");
    // A folder in place of the temporary file's target makes the rename impossible.
    ProfileFile file(dir.filePath(QStringLiteral("sub")));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_THROW(file.writeInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 90), QuillaneError);
    // The existing file beside the failing target keeps its bytes.
    EXPECT_EQ(readFileBytes(path), QByteArray("[Zooming]\nMain=80\n"));
}

TEST(ProfileFile, AFullDiskFailsTheWriteAndLeavesTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("QLNML.ini"));
    const QByteArray before = "[Zooming]\nMain=80\n[Default Font]\nName=Courier New\n";
    writeFileBytes(path, before);
    ProfileFile file(path);
    // A limit of nothing and a limit of half the file's size make the write fail at different
    // points.
    for (const qint64 room : {qint64(0), qint64(before.size() / 2)}) {
        SCOPED_TRACE(room);
        {
            const ScopedFileSizeLimit full(room);
            // The rest of the case means something only when the limit has taken effect.
            ASSERT_TRUE(full.active());
            EXPECT_THROW(file.writeInteger(QStringLiteral("Zooming"), QStringLiteral("Main"), 90), QuillaneError);
        }
        EXPECT_EQ(readFileBytes(path), before);
        // Listing hidden files as well shows that no temporary file was left beside the original.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("QLNML.ini")});
    }
}

// Lines without '=' or with an empty key are passed over, surrounding quotes are removed from a
// value, and a header missing its ']' still names a section.
TEST(ProfileFile, ReadsQuotedValuesAndOddLines)
{
    const ProfileFile file = ProfileFile::fromBytes(
        "garbage line\n=novalue\n[Default Font]\nName=\"Courier New\"\n[broken\nkey=v\n[]\n");
    EXPECT_EQ(file.readString(QStringLiteral("Default Font"), QStringLiteral("Name"), QString()),
              QStringLiteral("Courier New"));
    EXPECT_EQ(file.readString(QStringLiteral("broken"), QStringLiteral("key"), QString()), QStringLiteral("v"));
}

} // namespace
