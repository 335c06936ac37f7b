/*
 * Builds and drives the help window. The constructor lays out a button row over a splitter that
 * holds a tab widget (topic list, search page) and a text browser, then wires the buttons, lists
 * and links to the private slots. showFile is the entry point: loadFile reads or reuses the
 * HelpFile, fillTopicList copies its topics into the list, and one show method picks the page.
 * Every page change goes through setPage, which keeps m_currentPage, the back history m_history
 * and the Back button in step. List entries and links carry only topic ids, which showTopicId
 * resolves.
 */
#include "accessories/HelpWindow.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "accessories/WebAddress.h"
#include "platform/Identity.h"
#include "platform/QuillaneError.h"

namespace {

// These names stand for pages that are not topics, both in m_currentPage and in m_history. The
// error page never enters the history, so Back skips it.
const QString HelpOnHelpPage = QStringLiteral("helponhelp");
const QString ErrorPage = QStringLiteral("error");
// This item data role holds a topic's id on the entries of both lists. An entry without it, such
// as the "(no topic found)" line, does nothing when clicked.
constexpr int TopicIdRole = Qt::UserRole + 1;

QString escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

// The built-in page about this window, shown for context -2 and by the Help on Help button. It
// needs no help file, so it still works after a failed load.
QString helpOnHelpHtml()
{
    return QStringLiteral(
        "<h1>Using Help</h1>"
        "<p>This window shows the help for %1. It stays open while you work, so you can "
        "read a topic and follow its steps in the program at the same time.</p>"
        "<h2>Finding a topic</h2>"
        "<ul>"
        "<li><b>Contents</b> shows the list of all topics on the left and the contents page "
        "on the right. Click a topic in the list to read it.</li>"
        "<li><b>Search</b> opens the search field. Type one or more words: the list below it "
        "shows every topic that contains all of them, topics with the words in their title "
        "first. Click a topic to read it.</li>"
        "<li>Underlined words in a topic lead to related topics.</li>"
        "<li><b>Back</b> returns to the topic you read before.</li>"
        "</ul>"
        "<h2>Help from a dialog</h2>"
        "<p>The Help button of a dialog opens the topic about that dialog in this window. "
        "The dialog stays open; you can switch between the two.</p>"
        "<p>Close the window when you are done; the program keeps running.</p>")
        .arg(escaped(ApplicationName));
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("helpWindow"));
    setWindowTitle(ApplicationName + QStringLiteral(" Help"));
    // Help open at the end must not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(760, 520);

    m_contentsButton = new QPushButton(QStringLiteral("&Contents"), this);
    m_contentsButton->setObjectName(QStringLiteral("contentsButton"));
    m_searchButton = new QPushButton(QStringLiteral("&Search"), this);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_backButton = new QPushButton(QStringLiteral("&Back"), this);
    m_backButton->setObjectName(QStringLiteral("backButton"));
    m_helpOnHelpButton = new QPushButton(QStringLiteral("&Help on Help"), this);
    m_helpOnHelpButton->setObjectName(QStringLiteral("helpOnHelpButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_contentsButton);
    buttons->addWidget(m_searchButton);
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_helpOnHelpButton);
    buttons->addStretch();

    m_topicList = new QListWidget;
    m_topicList->setObjectName(QStringLiteral("topicList"));
    m_searchField = new QLineEdit;
    m_searchField->setObjectName(QStringLiteral("searchField"));
    m_searchField->setPlaceholderText(QStringLiteral("Type the words to look for"));
    m_searchField->setClearButtonEnabled(true);
    m_searchResults = new QListWidget;
    m_searchResults->setObjectName(QStringLiteral("searchResults"));

    auto *searchPage = new QWidget;
    auto *searchLayout = new QVBoxLayout(searchPage);
    searchLayout->setContentsMargins(4, 4, 4, 4);
    auto *searchLabel = new QLabel(QStringLiteral("Search for Help &On:"));
    searchLabel->setBuddy(m_searchField);
    searchLayout->addWidget(searchLabel);
    searchLayout->addWidget(m_searchField);
    searchLayout->addWidget(m_searchResults);

    m_tabs = new QTabWidget;
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->addTab(m_topicList, QStringLiteral("Contents"));
    m_tabs->addTab(searchPage, QStringLiteral("Search"));

    m_topicView = new QTextBrowser;
    m_topicView->setObjectName(QStringLiteral("topicView"));
    // The browser does not follow links itself. anchorClicked hands each one to linkClicked, which
    // maps topic links to topics and opens web and mail addresses outside.
    m_topicView->setOpenLinks(false);

    auto *splitter = new QSplitter;
    splitter->addWidget(m_tabs);
    splitter->addWidget(m_topicView);
    // The topic view gets three times the tab side's share of any extra width. The starting sizes
    // add up to the window's 760-pixel width.
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({220, 540});

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(splitter, 1);

    connect(m_contentsButton, &QPushButton::clicked, this, &HelpWindow::showContents);
    connect(m_searchButton, &QPushButton::clicked, this, &HelpWindow::showSearch);
    connect(m_backButton, &QPushButton::clicked, this, &HelpWindow::goBack);
    connect(m_helpOnHelpButton, &QPushButton::clicked, this, &HelpWindow::showHelpOnHelp);
    connect(m_searchField, &QLineEdit::textChanged, this, &HelpWindow::searchTextChanged);
    // Both activation and a plain click open a topic. When both fire for one click, the second
    // call asks for the page already shown, and setPage then adds nothing to the history.
    connect(m_topicList, &QListWidget::itemActivated, this, &HelpWindow::topicItemActivated);
    connect(m_topicList, &QListWidget::itemClicked, this, &HelpWindow::topicItemActivated);
    connect(m_searchResults, &QListWidget::itemActivated, this, &HelpWindow::topicItemActivated);
    connect(m_searchResults, &QListWidget::itemClicked, this, &HelpWindow::topicItemActivated);
    connect(m_topicView, &QTextBrowser::anchorClicked, this, &HelpWindow::linkClicked);
    m_backButton->setEnabled(false);
}

HelpWindow::~HelpWindow() = default;

QString HelpWindow::shownText() const
{
    return m_topicView->toPlainText();
}

void HelpWindow::showFile(const QString &path, int context)
{
    // The Help on Help page replaces a failed load's error page at once. Because the page being
    // left is the error page, it does not enter the history.
    if (context == -2) {
        loadFile(path); // the topic list still reflects the file
        showHelpOnHelp();
        return;
    }
    // A failed load has already shown its error page.
    if (!loadFile(path))
        return;
    if (context == 0) {
        showContents();
    } else if (context == -1) {
        showSearch();
    } else if (const HelpFile::Topic *topic = m_file->topicForContext(context)) {
        m_tabs->setCurrentWidget(m_topicList);
        showTopic(*topic);
    } else {
        // An unknown number, e.g. 1099, gives the error page naming it and the file path in native
        // form.
        showError(QStringLiteral("The help topic ") + QString::number(context) +
                  QStringLiteral(" is not in the help file ") + QDir::toNativeSeparators(path) +
                  QStringLiteral(". Choose Contents or Search to find the information."));
    }
}

bool HelpWindow::loadFile(const QString &path)
{
    const QFileInfo info(path);
    // The loaded file is reused only when the same path still exists with the same modification
    // time and size. Any change on disk reloads it.
    if (m_file && path == m_path && info.exists() && info.lastModified() == m_loadedModified &&
        info.size() == m_loadedSize)
        return true;
    // Resetting first means a failed load leaves no file. fillTopicList then empties the lists and
    // disables Contents and Search, and the show methods return early. m_path takes the new path
    // even on failure.
    m_file.reset();
    m_path = path;
    try {
        m_file = HelpFile::load(path);
        // The time and size come from the QFileInfo taken before loading, so the next call
        // compares against what was seen then.
        m_loadedModified = info.lastModified();
        m_loadedSize = info.size();
    } catch (const QuillaneError &error) {
        fillTopicList();
        showError(error.message());
        return false;
    }
    if (!m_file->title().isEmpty())
        setWindowTitle(m_file->title());
    fillTopicList();
    return true;
}

void HelpWindow::fillTopicList()
{
    // Both lists are cleared on every load, failed ones too, so no entry refers to a topic of an
    // older file.
    m_topicList->clear();
    m_searchResults->clear();
    const bool loaded = m_file.has_value();
    m_contentsButton->setEnabled(loaded);
    m_searchButton->setEnabled(loaded);
    m_searchField->setEnabled(loaded);
    if (!loaded)
        return;
    for (const HelpFile::Topic &topic : m_file->topics()) {
        auto *item = new QListWidgetItem(topic.title, m_topicList);
        item->setData(TopicIdRole, topic.id);
    }
}

void HelpWindow::setPage(const QString &page, const QString &title, const QString &html,
                         bool remember)
{
    // The page being left enters the history only when remember is set, something was shown, that
    // page was not the error page, and it differs from the new page. Example: reading "layouts"
    // and following a link to "contents" pushes "layouts". Back then shows "layouts" with remember
    // false, so "contents" is dropped and there is no forward list.
    if (remember && !m_currentPage.isEmpty() && m_currentPage != ErrorPage && m_currentPage != page)
        m_history.append(m_currentPage);
    m_currentPage = page;
    m_topicView->setHtml(html);
    m_backButton->setEnabled(!m_history.isEmpty());
    // The title is the file's title, or the program name plus " Help" when there is no file or no
    // title. It is followed by " - " and the page title, if there is one; the error page has none.
    setWindowTitle((m_file && !m_file->title().isEmpty() ? m_file->title()
                                                         : ApplicationName + QStringLiteral(" Help")) +
                   (title.isEmpty() ? QString() : QStringLiteral(" - ") + title));
}

void HelpWindow::showTopic(const HelpFile::Topic &topic, bool remember)
{
    setPage(topic.id, topic.title, topic.html, remember);
    // Linear search by id; the first matching entry is selected in the topic list.
    for (int row = 0; row < m_topicList->count(); ++row) {
        if (m_topicList->item(row)->data(TopicIdRole).toString() == topic.id) {
            m_topicList->setCurrentRow(row);
            break;
        }
    }
}

void HelpWindow::showTopicId(const QString &id)
{
    if (!m_file)
        return;
    if (const HelpFile::Topic *topic = m_file->topicForId(id))
        showTopic(*topic);
    else
        showError(QStringLiteral("The help topic \"") + id +
                  QStringLiteral("\" is not in the help file."));
}

void HelpWindow::showContents()
{
    if (!m_file)
        return;
    m_tabs->setCurrentWidget(m_topicList);
    showTopic(*m_file->contentsTopic());
}

void HelpWindow::showSearch()
{
    if (!m_file)
        return;
    // Index 1 is the Search tab, the second one added in the constructor.
    m_tabs->setCurrentIndex(1);
    m_searchField->clear();
    m_searchResults->clear();
    // The right side is kept unless it is empty or an error. In those cases the contents topic is
    // shown without entering the history.
    if (m_currentPage.isEmpty() || m_currentPage == ErrorPage)
        showTopic(*m_file->contentsTopic(), false);
    m_searchField->setFocus();
}

void HelpWindow::showHelpOnHelp()
{
    setPage(HelpOnHelpPage, QStringLiteral("Help on Help"), helpOnHelpHtml(), true);
}

void HelpWindow::showError(const QString &message)
{
    // Never remembered, and setPage also refuses to push the error page when leaving it.
    setPage(ErrorPage, QString(),
            QStringLiteral("<h1>Help is not available</h1><p>") + escaped(message) +
                QStringLiteral("</p>"),
            false);
}

void HelpWindow::goBack()
{
    if (m_history.isEmpty())
        return;
    // The popped page is shown with remember false so it is not pushed again. A topic id that a
    // reloaded file no longer holds is dropped, and the current page stays.
    const QString page = m_history.takeLast();
    if (page == HelpOnHelpPage) {
        setPage(page, QStringLiteral("Help on Help"), helpOnHelpHtml(), false);
    } else if (m_file) {
        if (const HelpFile::Topic *topic = m_file->topicForId(page))
            showTopic(*topic, false);
    }
    // The branches that show nothing do not go through setPage, so the button is updated here in
    // every case.
    m_backButton->setEnabled(!m_history.isEmpty());
}

void HelpWindow::searchTextChanged(const QString &text)
{
    // The results are rebuilt on every keystroke, in the order HelpFile::search returns.
    m_searchResults->clear();
    if (!m_file)
        return;
    const QList<const HelpFile::Topic *> found = m_file->search(text);
    for (const HelpFile::Topic *topic : found) {
        auto *item = new QListWidgetItem(topic->title, m_searchResults);
        item->setData(TopicIdRole, topic->id);
    }
    // The message entry appears only for a non-blank query with no hits. With no flags it cannot
    // be selected, and with no id topicItemActivated ignores it.
    if (found.isEmpty() && !text.trimmed().isEmpty()) {
        auto *item = new QListWidgetItem(QStringLiteral("(no topic found)"), m_searchResults);
        item->setFlags(Qt::NoItemFlags);
    }
}

void HelpWindow::topicItemActivated(QListWidgetItem *item)
{
    if (item && !item->data(TopicIdRole).toString().isEmpty())
        showTopicId(item->data(TopicIdRole).toString());
}

void HelpWindow::linkClicked(const QUrl &url)
{
    // A link such as topic:layouts names its topic in the path. http, https and mailto links go to
    // openWebAddress, and any other scheme is ignored.
    if (url.scheme() == QLatin1String("topic"))
        showTopicId(url.path());
    else if (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https") ||
             url.scheme() == QLatin1String("mailto"))
        openWebAddress(url);
}
