// The recovery copy: a page file any reader opens, with a trailer saying whose it is and
// when it was made; damage anywhere is noticed; the copy keeper writes it behind the user
// and finds the copies of programs that are gone.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

#include "common/FaultInjection.h"
#include "common/TestSupport.h"
#include "richtext/RichText.h"
#include "page/LabelPage.h"
#include "page/LabelPageFile.h"
#include "page/PageRecovery.h"
#include "page/RecoveryFile.h"
#include "SheetTestLayouts.h"

namespace {

// The owner has non-ASCII letters and spaces, the time has milliseconds in UTC, and the session is
// hex digits. The trailer must carry each unchanged, and the Damages below edit this exact text.
const RecoveryInfo Titled{QStringLiteral("/home/jane/Étiquettes/ADDRESS 2026.QLN"),
                          QDateTime(QDate(2026, 12, 13), QTime(5, 43, 41, 123), Qt::UTC),
                          QStringLiteral("3f9a0c11d2e4b567")};

// A thirtyUp page with cell 1 set; its bytes are the plain page file a recovery copy wraps.
QByteArray samplePage()
{
    LabelPage page;
    page.applyLayout(thirtyUp(), false);
    page.setCellText(1, RichText::fromPlainText(QStringLiteral("Jane Doe\n12 Elm St"), QFont()));
    return page.writeBytes();
}

TEST(RecoveryFile, IsAPageFileThatEveryReaderOpensWithItsOwnerAndTimeAfterIt)
{
    const QByteArray page = samplePage();
    // Repeated with no owner and a one-letter session, so the trailer of an untitled page also
    // reads back.
    for (const RecoveryInfo &info : {Titled, RecoveryInfo{QString(), Titled.written, QStringLiteral("a")}}) {
        const QByteArray copy = RecoveryFile::write(page, info);
        // The copy is the page bytes followed by the trailer, which is why an ordinary page reader
        // still opens it.
        EXPECT_TRUE(copy.startsWith(page));
        const PageContents contents = LabelPageFile::read(copy); // bytes after the cells are not read
        EXPECT_EQ(contents.cells.at(0).plainText(), QStringLiteral("Jane Doe\n12 Elm St"));
        const std::optional<RecoveryFile::Parts> parts = RecoveryFile::read(copy);
        ASSERT_TRUE(parts.has_value());
        EXPECT_EQ(parts->page, page);
        EXPECT_EQ(parts->info, info);
    }
}

// A named way to spoil a copy. It gets the page part's length so cuts and inserts can land in the
// page or in the trailer.
struct Damage
{
    const char *name;
    std::function<QByteArray(QByteArray copy, qsizetype pageSize)> apply;
};

QByteArray replaced(QByteArray bytes, const char *from, const char *to)
{
    return bytes.replace(from, to);
}

// Each entry must change the bytes and make RecoveryFile::read refuse the result. The copy's last
// nine bytes, eight hex digits and a newline, hold the trailer's length, which two entries
// overwrite. Replacing Session: with Owner: leaves two Owner lines.
const Damage Damages[] = {
    {"a byte of the page changed", [](QByteArray c, qsizetype) -> QByteArray { c[30] = char(c[30] ^ 1); return c; }},
    {"cut inside the page", [](QByteArray c, qsizetype page) -> QByteArray { return c.left(page / 2); }},
    {"cut inside the trailer", [](QByteArray c, qsizetype page) -> QByteArray { return c.left(page + 20); }},
    {"the last byte missing", [](QByteArray c, qsizetype) -> QByteArray { return c.chopped(1); }},
    {"a byte added at the end", [](QByteArray c, qsizetype) -> QByteArray { return c + 'x'; }},
    {"a byte added before the trailer",
     [](QByteArray c, qsizetype page) -> QByteArray { return c.insert(page, 'x'); }},
    {"no trailer (a plain page file)", [](QByteArray c, qsizetype page) -> QByteArray { return c.left(page); }},
    {"the trailer's length too large",
     [](QByteArray c, qsizetype) -> QByteArray { return c.chopped(9) + "7fffffff\n"; }},
    {"the trailer's length not in hex",
     [](QByteArray c, qsizetype) -> QByteArray { return c.chopped(9) + "0000zz00\n"; }},
    {"a relative owner",
     [](QByteArray c, qsizetype) -> QByteArray { return replaced(c, "Owner: /home", "Owner: home/"); }},
    {"a session that is no name",
     [](QByteArray c, qsizetype) -> QByteArray { return replaced(c, "Session: 3f9a0c11d2e4b567", "Session: ../../etc/x"); }},
    {"a time that does not exist",
     [](QByteArray c, qsizetype) -> QByteArray { return replaced(c, "2026-12-13T05:43:41.123Z", "2026-02-30T05:43:41.123Z"); }},
    {"the version line changed",
     [](QByteArray c, qsizetype) -> QByteArray { return replaced(c, "QLNRECOVERY 1\n", "QLNRECOVERY 2\n"); }},
    {"a line twice", [](QByteArray c, qsizetype) -> QByteArray { return replaced(c, "Session:", "Owner:"); }},
};

TEST(RecoveryFile, DamageAnywhereIsNoticed)
{
    const QByteArray page = samplePage();
    const QByteArray copy = RecoveryFile::write(page, Titled);
    for (const Damage &damage : Damages) {
        const QByteArray damaged = damage.apply(copy, page.size());
        ASSERT_NE(damaged, copy) << damage.name;
        EXPECT_FALSE(RecoveryFile::read(damaged).has_value()) << damage.name;
    }
    // Prefixes of the copy, 7 bytes apart, starting from an empty one, must all be refused.
    for (qsizetype size = 0; size < copy.size(); size += 7)
        EXPECT_FALSE(RecoveryFile::read(copy.left(size)).has_value()) << "cut at " << size;
}

// The copy keeper on a page, in a folder of its own, as a window uses it.
class Keeper
{
public:
    // The callbacks dereference the given pointers on each call, so later changes to modified and
    // owner reach the recovery. The pointed-to values must outlive the keeper.
    Keeper(const LabelPage &page, const QString &folder, bool *modified, QString *owner)
        : recovery(page, folder)
    {
        recovery.setDocument([modified] { return *modified; }, [owner] { return *owner; });
    }
    PageRecovery recovery;
};

// Members are built in declaration order, so the folder, page, modified and owner exist before
// keeper uses them. keeper is a unique_ptr so a test can destroy it to stand for a program that
// ended.
class PageRecoveryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        page.applyLayout(thirtyUp(), false);
        ASSERT_TRUE(m_dir.isValid());
    }
    // A subfolder with a trailing slash, so a copy's path is the folder plus a file name.
    QString folder() const { return m_dir.filePath(QStringLiteral("recovery/")); }
    void change(const QString &text)
    {
        // Changes cell 1 and then tells the keeper, the order a window follows.
        page.setCellText(1, RichText::fromPlainText(text, QFont()));
        keeper->recovery.noteChange();
    }
    QString copiedText(const QString &path) const
    {
        const std::optional<RecoveryFile::Parts> parts = RecoveryFile::read(readFileBytes(path));
        // An unreadable copy gives a marker instead of failing, so QTRY polling can go on while a
        // write is under way.
        return parts ? LabelPageFile::read(parts->page).cells.at(0).plainText() : QStringLiteral("(damaged)");
    }

    QTemporaryDir m_dir;
    LabelPage page;
    bool modified = true;
    QString owner = QStringLiteral("/nowhere/PAGE.QLN");
    std::unique_ptr<Keeper> keeper = std::make_unique<Keeper>(page, folder(), &modified, &owner);
};

TEST_F(PageRecoveryTest, WritesAQuietMomentAfterTheLastChangeAndAtTheLongestDelayWhileChangesGoOn)
{
    // In milliseconds: 150 of quiet after the last change, or at most 600 while changes continue.
    keeper->recovery.setDelays(150, 600);
    QElapsedTimer clock;
    clock.start();
    // Changes every 20 ms, never quiet for 150 ms: the longest delay brings copies all the same.
    int n = 0;
    // Stops at the first copy, or after 10 seconds.
    while (keeper->recovery.copyPath().isEmpty() && clock.elapsed() < 10000) {
        change(QStringLiteral("change %1").arg(++n));
        QTest::qWait(20);
    }
    ASSERT_FALSE(keeper->recovery.copyPath().isEmpty());
    EXPECT_GE(clock.elapsed(), 600) << "not before the longest delay";
    const QString path = keeper->recovery.copyPath();
    change(QStringLiteral("the last change"));
    // Right after a change the file still holds earlier text; the new text must appear only after
    // the quiet delay.
    EXPECT_NE(copiedText(path), QStringLiteral("the last change")) << "nothing is written on a change";
    QTRY_COMPARE_WITH_TIMEOUT(copiedText(path), QStringLiteral("the last change"), 10000);
    EXPECT_FALSE(keeper->recovery.isPending());

    // Saved: no changes, no copy.
    modified = false;
    // With the page no longer modified, discard removes the copy file.
    keeper->recovery.discard();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(PageRecoveryTest, FindsTheCopiesOfProgramsThatAreGoneOnly)
{
    change(QStringLiteral("first program"));
    ASSERT_TRUE(keeper->recovery.update());
    const QString firstCopy = keeper->recovery.copyPath();
    // The copy's file name starts with the owner's base name and a dash.
    EXPECT_TRUE(firstCopy.startsWith(folder() + QStringLiteral("PAGE-")));

    LabelPage otherPage;
    bool otherModified = true;
    QString untitled;
    Keeper other(otherPage, folder(), &otherModified, &untitled);
    // A second keeper in the same folder must not report a copy whose program still runs.
    EXPECT_TRUE(other.recovery.findOrphans().empty()) << "the first program still runs";
    EXPECT_TRUE(QFile::exists(firstCopy));

    keeper.reset(); // the first program ends without closing
    const std::vector<RecoveryCopy> found = other.recovery.findOrphans();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.at(0).path, firstCopy);
    EXPECT_EQ(found.at(0).info.owner, owner);
    EXPECT_EQ(LabelPageFile::read(PageRecovery::readPage(found.at(0))).cells.at(0).plainText(),
              QStringLiteral("first program"));

    // Taken over: the copy is the second program's, under its name.
    untitled = owner;
    // adopt removes the orphan's file and writes its own copy, so a third keeper finds nothing
    // left over.
    other.recovery.adopt(found.at(0));
    EXPECT_FALSE(QFile::exists(firstCopy));
    EXPECT_TRUE(QFile::exists(other.recovery.copyPath()));
    LabelPage thirdPage;
    Keeper third(thirdPage, folder(), &otherModified, &untitled);
    EXPECT_TRUE(third.recovery.findOrphans().empty());
}

TEST_F(PageRecoveryTest, LeftoversOfAWriteCutShortAreRemovedAndDamagedCopiesPutAside)
{
    change(QStringLiteral("text"));
    ASSERT_TRUE(keeper->recovery.update());
    const QString copy = keeper->recovery.copyPath();
    const QString session = keeper->recovery.session();
    keeper.reset();
    // A leftover named as the copy plus a suffix, and a file named like a copy whose contents are
    // not one.
    writeFileBytes(copy + QStringLiteral(".Ab12Cd"), "half a copy");
    writeFileBytes(folder() + QStringLiteral("untitled-") + session + QStringLiteral(".QLN"), "not a copy");

    LabelPage otherPage;
    bool otherModified = false;
    QString untitled;
    Keeper other(otherPage, folder(), &otherModified, &untitled);
    QStringList damaged;
    const std::vector<RecoveryCopy> found = other.recovery.findOrphans(&damaged);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.at(0).path, copy);
    // findOrphans deletes the leftover, renames the unreadable file with .damaged, reports that
    // new path, and returns only the real copy.
    EXPECT_EQ(damaged, QStringList{folder() + QStringLiteral("untitled-") + session + QStringLiteral(".QLN.damaged")});
    EXPECT_EQ(filesIn(folder()), (QStringList{QFileInfo(copy).fileName(), QFileInfo(damaged.at(0)).fileName()}));
}

TEST_F(PageRecoveryTest, AFailedWriteKeepsThePreviousCopyAndIsReportedOnceUntilOneSucceeds)
{
    change(QStringLiteral("kept"));
    ASSERT_TRUE(keeper->recovery.update());
    const QString path = keeper->recovery.copyPath();
    const QByteArray before = readFileBytes(path);
    QSignalSpy failures(&keeper->recovery, &PageRecovery::writeFailed);
    {
        // The size limit is lowered below the current copy's size, so each longer copy fails to
        // write until the block ends.
        ScopedFileSizeLimit full(before.size() / 2);
        if (!full.active())
            GTEST_SKIP() << "the file size limit cannot be lowered here";
        for (int i = 0; i < 3; ++i) {
            change(QStringLiteral("a longer text that does not fit %1").arg(i));
            EXPECT_FALSE(keeper->recovery.update());
        }
    }
    // Three failures in a row emit writeFailed once, the previous copy stays byte for byte, and no
    // partial file is left beside it.
    EXPECT_EQ(failures.size(), 1);
    EXPECT_EQ(readFileBytes(path), before);
    EXPECT_EQ(filesIn(folder()).filter(QStringLiteral(".QLN")), QStringList{QFileInfo(path).fileName()});
    // With the limit gone the next update writes the latest change. A later failure must then be
    // signalled again.
    ASSERT_TRUE(keeper->recovery.update());
    EXPECT_EQ(copiedText(path), QStringLiteral("a longer text that does not fit 2"));
    ScopedFileSizeLimit fullAgain(before.size() / 2);
    change(QStringLiteral("a longer text that does not fit again"));
    EXPECT_FALSE(keeper->recovery.update());
    EXPECT_EQ(failures.size(), 2) << "a new failure after a success is said again";
}

} // namespace
