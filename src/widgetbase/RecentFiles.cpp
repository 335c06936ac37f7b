/*
 * Keeps a newest-first list of paths, shows it as numbered actions at the end of m_fileMenu and
 * stores it in a section of the preferences file. addItem and removeItem edit m_items and then
 * call rebuildMenu, which throws away the old actions and adds a separator and one action per
 * path. addItem also saves when autoSave is set. A chosen entry goes through itemChosen to
 * onItemChosen.
 */
#include "widgetbase/RecentFiles.h"

#include <QAction>
#include <QMenu>

#include "platform/ProfileFile.h"

namespace {
// Linear scan that compares without regard to case; returns -1 when no entry matches.
qsizetype indexWithoutCase(const QStringList &items, const QString &path)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].compare(path, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
} // namespace

RecentFiles::RecentFiles(QObject *owner)
    : QObject(owner)
{
}

RecentFiles::~RecentFiles()
{
    if (!autoSave)
        return;
    try {
        save();
    } catch (const std::exception &) {
        // The closing preferences write has already reported an unwritable file.
    }
}

void RecentFiles::addItem(const QString &path)
{
    const qsizetype existing = indexWithoutCase(m_items, path);
    // A path already listed only moves, so the count is unchanged and nothing needs trimming.
    if (existing >= 0)
        m_items.move(existing, 0);
    else {
        m_items.prepend(path);
        // With maximum 5 and five entries, a new path makes six and the oldest one is dropped.
        while (m_items.size() > maximum)
            m_items.removeLast();
    }
    rebuildMenu();
    if (autoSave)
        save();
}

void RecentFiles::removeItem(const QString &path)
{
    const qsizetype existing = indexWithoutCase(m_items, path);
    if (existing >= 0)
        m_items.removeAt(existing);
    rebuildMenu();
}

void RecentFiles::load()
{
    m_items.clear();
    const ProfileFile file(autoSaveName);
    for (const QString &key : file.readSectionKeys(autoSaveKey)) {
        const QString value = file.readString(autoSaveKey, key, QString());
        if (!value.isEmpty())
            m_items.append(value);
    }
    rebuildMenu();
}

void RecentFiles::save() const
{
    ProfileFile file(autoSaveName);
    // Erasing the section first means a shorter list leaves no stale F keys from an earlier,
    // longer save.
    file.eraseSection(autoSaveKey);
    for (int i = 0; i < m_items.size(); ++i)
        file.writeString(autoSaveKey, QStringLiteral("F") + QString::number(i), m_items[i]);
}

void RecentFiles::rebuildMenu()
{
    for (QAction *action : std::as_const(m_actions)) {
        if (m_fileMenu)
            m_fileMenu->removeAction(action);
        // An action can be rebuilt away while its own triggered signal runs (itemChosen calls
        // removeItem), so its deletion is deferred.
        action->deleteLater();
    }
    m_actions.clear();
    if (!m_fileMenu || m_items.isEmpty())
        return;
    m_actions.append(m_fileMenu->addSeparator());
    for (int i = 0; i < m_items.size(); ++i) {
        const QString path = m_items[i];
        // "&" inside a path would otherwise be taken as an access key.
        QString label = path;
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction *action = m_fileMenu->addAction(QStringLiteral("&") + QString::number(i + 1)
                                              + QLatin1Char(' ') + label);
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] { itemChosen(path); });
        m_actions.append(action);
    }
}

void RecentFiles::itemChosen(const QString &path)
{
    // The entry is dropped before the callback runs, so onItemChosen already sees the list without
    // it.
    if (removeOnClick)
        removeItem(path);
    if (onItemChosen)
        onItemChosen(path);
}
