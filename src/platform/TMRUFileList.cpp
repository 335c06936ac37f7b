/*
 * Keeps the recent-files list in memory, mirrors it into menu actions appended to FileMenu and
 * stores it in a preferences section. Every change to the list calls RebuildMenu, which deletes
 * the previous actions before adding a separator and numbered entries. AddItem also saves when
 * AutoSave is set, and the destructor saves once more. Load replaces the list with the section's
 * non-empty values.
 */
#include "platform/TMRUFileList.h"

#include <QAction>
#include <QMenu>

#include "platform/ProfileFile.h"

namespace {
// A linear search that ignores case, so "/A" and "/a" count as one entry.
qsizetype IndexWithoutCase(const QStringList &items, const QString &path)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items[i].compare(path, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}
} // namespace

TMRUFileList::TMRUFileList(QObject *owner)
    : QObject(owner)
{
}

TMRUFileList::~TMRUFileList()
{
    if (!AutoSave)
        return;
    // Save may throw QuillaneError, which must not escape a destructor.
    try {
        Save();
    } catch (const std::exception &) {
        // The closing preferences write has already reported an unwritable file.
    }
}

void TMRUFileList::AddItem(const QString &path)
{
    const qsizetype existing = IndexWithoutCase(m_items, path);
    if (existing >= 0)
        m_items.move(existing, 0);
    else {
        m_items.prepend(path);
        // With Maximum 5 and five entries, the new path makes six and the oldest goes.
        while (m_items.size() > Maximum)
            m_items.removeLast();
    }
    RebuildMenu();
    if (AutoSave)
        Save();
}

void TMRUFileList::RemoveItem(const QString &path)
{
    const qsizetype existing = IndexWithoutCase(m_items, path);
    if (existing >= 0)
        m_items.removeAt(existing);
    // No save here even with AutoSave; the shorter list reaches the file at the next save.
    RebuildMenu();
}

void TMRUFileList::Load()
{
    m_items.clear();
    const ProfileFile file(AutoSaveName);
    for (const QString &key : file.ReadSectionKeys(AutoSaveKey)) {
        const QString value = file.ReadString(AutoSaveKey, key, QString());
        if (!value.isEmpty())
            m_items.append(value);
    }
    RebuildMenu();
}

void TMRUFileList::Save() const
{
    ProfileFile file(AutoSaveName);
    // Erasing first drops keys left over from a longer list.
    file.EraseSection(AutoSaveKey);
    for (int i = 0; i < m_items.size(); ++i)
        file.WriteString(AutoSaveKey, QStringLiteral("F") + QString::number(i), m_items[i]);
}

void TMRUFileList::RebuildMenu()
{
    for (QAction *action : std::as_const(m_actions)) {
        if (FileMenu)
            FileMenu->removeAction(action);
        // deleteLater, since the action being removed may be the one whose triggered signal led
        // here through RemoveOnClick.
        action->deleteLater();
    }
    m_actions.clear();
    if (!FileMenu || m_items.isEmpty())
        return;
    m_actions.append(FileMenu->addSeparator());
    for (int i = 0; i < m_items.size(); ++i) {
        const QString path = m_items[i];
        // "&" inside a path would otherwise be taken as an access key.
        QString label = path;
        label.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // E.g. the second item "a&b" becomes "&2 a&&b": 2 is the access key and the ampersand is
        // shown.
        QAction *action = FileMenu->addAction(QStringLiteral("&") + QString::number(i + 1)
                                              + QLatin1Char(' ') + label);
        action->setData(path);
        // The path is captured by value, so the handler gets it even after the list changes.
        connect(action, &QAction::triggered, this, [this, path] { ItemChosen(path); });
        m_actions.append(action);
    }
}

void TMRUFileList::ItemChosen(const QString &path)
{
    // Removed before the callback, so a callback that adds the path again leaves it at the top.
    if (RemoveOnClick)
        RemoveItem(path);
    if (OnMRUItemClick)
        OnMRUItemClick(path);
}
