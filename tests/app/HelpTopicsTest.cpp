#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>

#include <map>

#include "MainFormTestFixture.h"
#include "accessories/HelpFile.h"

namespace {

// A caption as the user reads it: without its accelerator mark and a trailing ellipsis.
QString Shown(const QString &caption)
{
    QString text = caption;
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.endsWith(QStringLiteral("...")))
        text.chop(3);
    return text;
}

class HelpTopics : public MainFormTest
{
};

// The topics name a command as "<b>Menu, Item</b>"; each must be an item of that menu,
// spelt as the menu shows it, so that the user finds it.
TEST_F(HelpTopics, NameEveryMenuCommandAsTheMenuShowsIt)
{
    Start();
    std::map<QString, QStringList> menus;
    for (QAction *title : m_form->menuBar()->actions()) {
        if (!title->menu())
            continue;
        QStringList &items = menus[Shown(title->text())];
        for (QAction *item : title->menu()->actions()) {
            if (!item->isSeparator())
                items.append(Shown(item->text()));
        }
    }
    ASSERT_TRUE(menus.count(QStringLiteral("File")) && menus.count(QStringLiteral("Help")));

    static const QRegularExpression command(QStringLiteral("<b>(\\w+), ([^<]+)</b>"));
    const HelpFile help = HelpFile::Load(QStringLiteral(QUILLANE_HELP_FILE));
    QStringList named;
    for (const HelpFile::Topic &topic : help.Topics()) {
        for (const QRegularExpressionMatch &match : command.globalMatch(topic.html)) {
            const auto menu = menus.find(match.captured(1));
            if (menu == menus.end())
                continue;
            const QString item = Shown(match.captured(2).simplified());
            EXPECT_TRUE(menu->second.contains(item))
                << topic.id.toStdString() << " names " << menu->first.toStdString() << ", " << item.toStdString();
            named.append(item);
        }
    }
    // The printing commands are among those the topics name.
    EXPECT_TRUE(named.contains(QStringLiteral("Print Page")));
    EXPECT_TRUE(named.contains(QStringLiteral("Printer Fine Tuning")));
}

} // namespace
