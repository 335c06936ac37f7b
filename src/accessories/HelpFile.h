#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The program's help file, QLN.HLP: an XML bundle of topics, each with an id, a title, an
// optional context number (the number the program's Help buttons and menu commands ask
// for) and an HTML body. The root names the contents topic. The file is generated at
// build time from the topic sources in data/help.
//
//   <help title="..." contents="contents">
//     <topic id="contents" title="Contents"><![CDATA[<h1>...</h1>]]></topic>
//     <topic id="layouts" context="1001" title="Choosing a Label Layout">...</topic>
//   </help>
class HelpFile
{
public:
    struct Topic
    {
        QString id;
        QString title;
        int context = 0; // 0: none
        QString html;
        QString plainText; // the body without markup, for searching
    };

    // Reads a help file. Throws QuillaneError with a message naming the file when it is
    // missing, unreadable, too large or damaged.
    static HelpFile load(const QString &path);
    // Parses the file's bytes; throws QuillaneError describing the fault.
    static HelpFile parse(const QByteArray &bytes);

    const QString &title() const { return m_title; }
    const QList<Topic> &topics() const { return m_topics; }
    // Null when absent.
    const Topic *topicForContext(int context) const;
    const Topic *topicForId(const QString &id) const;
    const Topic *contentsTopic() const;

    // The topics whose title or text holds every word of the query (case-insensitive),
    // those with all words in the title first, each group in file order. An empty query
    // finds nothing.
    QList<const Topic *> search(const QString &query) const;

    static constexpr qint64 MaxFileSize = 8 * 1024 * 1024;
    static constexpr int MaxTopics = 2000;

private:
    QString m_title;
    QString m_contentsId;
    QList<Topic> m_topics;
};
