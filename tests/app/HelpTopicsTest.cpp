#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <map>

#include "MainWindowTestFixture.h"
#include "accessories/HelpFile.h"

namespace {

// A caption as the user reads it: without its accelerator mark and a trailing ellipsis.
QString shown(const QString &caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

class HelpTopics : public MainWindowTest
{
};

// The topics name a command as "<b>Menu, Item</b>"; each must be an item of that menu,
// spelt as the menu shows it, so that the user finds it.
TEST_F(HelpTopics, NameEveryMenuCommandAsTheMenuShowsIt)
{
    start();
    std::map<QString, QStringList> menus;
    for (QAction *title : m_window->menuBar()->actions()) {
        if (!title->menu())
            continue;
        QStringList &items = menus[shown(title->text())];
        for (QAction *item : title->menu()->actions()) {
            if (!item->isSeparator())
                items.append(shown(item->text()));
        }
    }
    ASSERT_TRUE(menus.count(QStringLiteral("File")) && menus.count(QStringLiteral("Help")));

    static const QRegularExpression command(QStringLiteral("<b>(\\w+), ([^<]+)</b>"));
    const HelpFile help = HelpFile::load(QStringLiteral(QUILLANE_HELP_FILE));
    QStringList named;
    for (const HelpFile::Topic &topic : help.topics()) {
        for (const QRegularExpressionMatch &match : command.globalMatch(topic.html)) {
            const auto menu = menus.find(match.captured(1));
            if (menu == menus.end())
                continue;
            const QString item = shown(match.captured(2).simplified());
            EXPECT_TRUE(menu->second.contains(item))
                << topic.id.toStdString() << " names " << menu->first.toStdString() << ", " << item.toStdString();
            named.append(item);
        }
    }
    // The printing commands are among those the topics name.
    EXPECT_TRUE(named.contains(QStringLiteral("Print Page")));
    EXPECT_TRUE(named.contains(QStringLiteral("Printer Fine Tuning")));
    EXPECT_TRUE(named.contains(QStringLiteral("Print Preview")));
    EXPECT_TRUE(named.contains(QStringLiteral("Export as PDF")));
}

} // namespace
