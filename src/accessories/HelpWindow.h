#pragma once

#include <QDateTime>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "accessories/HelpFile.h"

class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QUrl;

// The program's help window: the topic list and a search on the left, the topic on the
// right, and buttons for the contents, search, back and help on help. It reads the help
// file each time the file changed on disk, and reports a missing file or topic itself.
class HelpWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HelpWindow)

public:
    explicit HelpWindow(QWidget *parent = nullptr);
    ~HelpWindow() override;

    // context > 0: that topic; 0: the contents; -1: the search, with an empty search
    // field; -2: how to use this window.
    void showFile(const QString &path, int context);

    // What the window shows: a topic id, "helponhelp", or "error".
    const QString &currentPage() const { return m_currentPage; }
    QString shownText() const;

private:
    bool loadFile(const QString &path);
    void showTopic(const HelpFile::Topic &topic, bool remember = true);
    void showTopicId(const QString &id);
    void showContents();
    void showSearch();
    void showHelpOnHelp();
    void showError(const QString &message);
    void setPage(const QString &page, const QString &title, const QString &html, bool remember);
    void goBack();
    void searchTextChanged(const QString &text);
    void topicItemActivated(QListWidgetItem *item);
    void linkClicked(const QUrl &url);
    void fillTopicList();

    std::optional<HelpFile> m_file;
    QString m_path;
    QDateTime m_loadedModified;
    qint64 m_loadedSize = -1;
    QString m_currentPage;
    QStringList m_history;

    QPushButton *m_contentsButton = nullptr;
    QPushButton *m_searchButton = nullptr;
    QPushButton *m_backButton = nullptr;
    QPushButton *m_helpOnHelpButton = nullptr;
    QTabWidget *m_tabs = nullptr;
    QListWidget *m_topicList = nullptr;
    QLineEdit *m_searchField = nullptr;
    QListWidget *m_searchResults = nullptr;
    QTextBrowser *m_topicView = nullptr;
};
