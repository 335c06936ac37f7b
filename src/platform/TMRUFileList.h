#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QAction;
class QMenu;

// The recent-files list: newest first, shown at the end of a menu as "&1 path", ...,
// kept in a section of the preferences file (keys F0, F1, ... in list order).
class TMRUFileList final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TMRUFileList)

public:
    explicit TMRUFileList(QObject *owner);
    ~TMRUFileList() override; // writes the list once more when AutoSave is set

    QPointer<QMenu> FileMenu;
    bool RemoveOnClick = true;
    int Maximum = 5;
    QString AutoSaveName;
    QString AutoSaveKey;
    bool AutoSave = false;
    std::function<void(const QString &)> OnMRUItemClick;

    const QStringList &Items() const { return m_items; }

    // Moves a path already listed (compared without regard to case) to the top, or
    // inserts it there and drops entries beyond Maximum; then rebuilds and stores.
    void AddItem(const QString &path);
    void RemoveItem(const QString &path);
    // Reads every key of the section in file order, however many there are.
    void Load();
    // Replaces the section with the list. Throws QuillaneError when it cannot write.
    void Save() const;
    void RebuildMenu();

private:
    void ItemChosen(const QString &path);

    QStringList m_items;
    QList<QAction *> m_actions;
};
