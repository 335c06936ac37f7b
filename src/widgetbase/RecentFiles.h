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
class RecentFiles final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(RecentFiles)

public:
    explicit RecentFiles(QObject *owner);
    ~RecentFiles() override; // writes the list once more when autoSave is set

    QPointer<QMenu> m_fileMenu;
    bool removeOnClick = true;
    int maximum = 5;
    QString autoSaveName;
    QString autoSaveKey;
    bool autoSave = false;
    std::function<void(const QString &)> onItemChosen;

    const QStringList &items() const { return m_items; }

    // Moves a path already listed (compared without regard to case) to the top, or
    // inserts it there and drops entries beyond Maximum; then rebuilds and stores.
    void addItem(const QString &path);
    void removeItem(const QString &path);
    // Reads every key of the section in file order, however many there are.
    void load();
    // Replaces the section with the list. Throws QuillaneError when it cannot write.
    void save() const;
    void rebuildMenu();

private:
    void itemChosen(const QString &path);

    QStringList m_items;
    QList<QAction *> m_actions;
};
