/*
 * Tests the recent-files list and the saving and restoring of window placement, both of which
 * store their state in the program's INI file. RecentFiles keeps up to five paths newest first,
 * matches them without regard to case, mirrors them as numbered entries after a separator in the
 * file menu, and saves them as F0, F1 and onward. Loading takes every stored key in file order,
 * and choosing an entry removes it and hands its path to onItemChosen. Window placement uses a
 * section named after the window's class, with the resolution appended when it is not 96, and
 * pulls stored bounds onto the screen.
 */
#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "widgetbase/CenterWindow.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "platform/ProgramMode.h"
#include "platform/ScreenMetrics.h"
#include "widgetbase/RecentFiles.h"
#include "widgetbase/WindowPlacement.h"

namespace {

// A separator is recorded as "-" so its position in the menu can be compared too.
QStringList menuCaptions(const QMenu &menu)
{
    QStringList captions;
    for (const QAction *action : menu.actions())
        captions.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return captions;
}

// ASSERT in a void helper only leaves the helper; the calling test continues.
void writeIni(const QByteArray &bytes)
{
    QFile file(iniFileName());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(RecentFiles, AddsMovesDropsAndStoresNewestFirst)
{
    // iniFileName depends on the program directory, which this object sets for the test's
    // lifetime.
    ScopedProgramDirectory folder;
    QMenu menu;
    menu.addAction(QStringLiteral("E&xit"));
    RecentFiles list(nullptr);
    list.m_fileMenu = &menu;
    list.autoSaveName = iniFileName();
    list.autoSaveKey = QStringLiteral("MRU");
    // With autoSave on, every change is written to the file, so the stored keys can be checked at
    // the end.
    list.autoSave = true;

    for (const char *path : {"/p/a.QLN", "/p/b.QLN", "/p/c.QLN", "/p/d.QLN", "/p/e.QLN"})
        list.addItem(QString::fromLatin1(path));
    // The same path in different letter case moves the earlier entry to the top and keeps its
    // original spelling.
    list.addItem(QStringLiteral("/P/B.qln")); // same file in other letter case moves up
    EXPECT_EQ(list.items(), (QStringList{QStringLiteral("/p/b.QLN"), QStringLiteral("/p/e.QLN"),
                                         QStringLiteral("/p/d.QLN"), QStringLiteral("/p/c.QLN"),
                                         QStringLiteral("/p/a.QLN")}));
    // The '&' is doubled in the menu caption so it does not become an accelerator, and the stored
    // path keeps a single '&'.
    list.addItem(QStringLiteral("/p/f&g.QLN")); // a sixth file pushes the oldest out
    EXPECT_EQ(list.items().size(), 5);
    EXPECT_EQ(list.items().constLast(), QStringLiteral("/p/c.QLN"));
    EXPECT_EQ(menuCaptions(menu),
              (QStringList{QStringLiteral("E&xit"), QStringLiteral("-"), QStringLiteral("&1 /p/f&&g.QLN"),
                           QStringLiteral("&2 /p/b.QLN"), QStringLiteral("&3 /p/e.QLN"),
                           QStringLiteral("&4 /p/d.QLN"), QStringLiteral("&5 /p/c.QLN")}));

    // The stored keys run from F0, the newest path, to F4.
    const ProfileFile stored(iniFileName());
    EXPECT_EQ(stored.readSectionKeys(QStringLiteral("MRU")),
              (QStringList{QStringLiteral("F0"), QStringLiteral("F1"), QStringLiteral("F2"),
                           QStringLiteral("F3"), QStringLiteral("F4")}));
    EXPECT_EQ(stored.readString(QStringLiteral("MRU"), QStringLiteral("F0"), QString()), QStringLiteral("/p/f&g.QLN"));
}

TEST(RecentFiles, LoadsEveryKeyInFileOrderAndChoosingRemovesTheEntry)
{
    ScopedProgramDirectory folder;
    writeIni("[MRU]\nF3=/x/three.QLN\nF0=/x/zero.QLN\nF1=/x/1.QLN\nF2=/x/2.QLN\nF4=/x/4.QLN\nF5=/x/5.QLN\n");
    QMenu menu;
    RecentFiles list(nullptr);
    list.m_fileMenu = &menu;
    list.autoSaveName = iniFileName();
    list.autoSaveKey = QStringLiteral("MRU");
    QString chosen;
    list.onItemChosen = [&chosen](const QString &path) { chosen = path; };
    // Loading takes all six stored paths, one more than adding keeps, and puts F3 first because it
    // comes first in the file.
    list.load();
    ASSERT_EQ(list.items().size(), 6);
    EXPECT_EQ(list.items().constFirst(), QStringLiteral("/x/three.QLN"));

    // Index 0 is the separator that precedes the entries, so index 2 is the second entry.
    menu.actions().at(2)->trigger(); // "&2 /x/zero.QLN"
    EXPECT_EQ(chosen, QStringLiteral("/x/zero.QLN"));
    EXPECT_FALSE(list.items().contains(QStringLiteral("/x/zero.QLN")));
    // The separator plus the five paths that remain.
    EXPECT_EQ(menuCaptions(menu).size(), 1 + 5);
}

class MainLikeWindow final : public QMainWindow
{
};

TEST(WindowPlacement, SectionNamePerClassAndResolution)
{
    QMainWindow window;
    setScreenPPI(96);
    // At 96 the section name has no suffix; at 120 the resolution is appended.
    EXPECT_EQ(placementSectionName(&window), QStringLiteral("QMainWindow_Placement"));
    setScreenPPI(120);
    EXPECT_EQ(placementSectionName(&window), QStringLiteral("QMainWindow_Placement120"));
    // The resolution is set back to 0 before the test ends, as each placement case also does.
    setScreenPPI(0);
}

struct PlacementCase
{
    const char *what;
    QByteArray stored;
    // A null expected rectangle means the window is centred on the screen at its own size.
    QRect expected; // null: centred
    bool maximized;
};

TEST(WindowPlacement, StoredBoundsArePulledOntoTheScreen)
{
    // In the "past the right edge" case, a 900-wide window stored at w - 24 is moved left to w -
    // 900 so that its right edge meets the screen's edge.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int w = screen.width();
    const PlacementCase cases[] = {
        {"inside the screen", "Left=10\nTop=20\nRight=610\nBottom=420\nMaximized=0\n", QRect(10, 20, 600, 400), false},
        {"past the right edge",
         "Left=" + QByteArray::number(w - 24) + "\nTop=0\nRight=" + QByteArray::number(w + 876) + "\nBottom=300\nMaximized=0\n",
         QRect(w - 900, 0, 900, 300), false},
        {"maximised", "Left=10\nTop=20\nRight=610\nBottom=420\nMaximized=1\n", QRect(10, 20, 600, 400), true},
        {"bottom 0 counts as nothing stored", "Left=10\nTop=20\nRight=610\nBottom=0\n", QRect(), true},
    };
    for (const PlacementCase &c : cases) {
        ScopedProgramDirectory folder;
        setScreenPPI(96);
        MainLikeWindow window;
        // This size is the one a window is centred at when nothing usable is stored.
        window.resize(620, 450);
        setMainWindow(&window);
        writeIni("[" + placementSectionName(&window).toLatin1() + "]\n" + c.stored);
        loadWindowPlacement(&window);
        if (!c.expected.isNull())
            EXPECT_EQ(window.geometry(), c.expected) << c.what;
        else
            EXPECT_EQ(window.pos(), QPoint((screen.width() - 620) / 2, (screen.height() - 450) / 2)) << c.what;
        EXPECT_EQ(window.isMaximized(), c.maximized) << c.what;
        // Loading stores the placement again at once.
        const ProfileFile stored(iniFileName());
        // Even the case with nothing usable stored ends with a nonzero Bottom, because loading
        // writes the placement back.
        EXPECT_NE(stored.readInteger(placementSectionName(&window), QStringLiteral("Bottom"), 0), 0) << c.what;
        setMainWindow(nullptr);
        setScreenPPI(0);
    }
}

} // namespace
