/*
 * Loads a help file written as XML: a root help element with title and contents attributes,
 * followed by topic elements that each have an id, a title, an optional positive context number
 * and HTML content. parse checks the size and topic limits, the uniqueness of ids and context
 * numbers, and that any named contents topic exists, throwing a QuillaneError with the reason when
 * a check fails; load appends the file path to that message. Each topic keeps its HTML and a
 * plain-text copy for search. Lookups by context and by id are linear scans over the topics in
 * file order.
 */
#include "accessories/HelpFile.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include "platform/QuillaneError.h"

namespace {

// Markup removed, entities of the common kinds decoded, white space folded: enough to
// search in, without needing a text document.
QString plainTextOf(const QString &html)
{
    // The expressions are static, so they are compiled once and shared by every call.
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    QString text = html;
    // Tags become spaces rather than nothing so that words on either side of a tag stay apart; the
    // extra spaces are folded at the end.
    text.replace(tags, QStringLiteral(" "));
    text.replace(QStringLiteral("&nbsp;"), QStringLiteral(" "));
    text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    // &amp; is decoded last, so "&amp;lt;" becomes "&lt;" rather than "<".
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.replace(spaces, QStringLiteral(" ")).trimmed();
}

[[noreturn]] void damaged(const QString &detail)
{
    throw QuillaneError(QStringLiteral("The help file is damaged: ") + detail);
}

} // namespace

HelpFile HelpFile::load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        throw QuillaneError(QStringLiteral("The help file ") + path + QStringLiteral(" was not found."));
    if (!file.open(QIODevice::ReadOnly))
        throw QuillaneError(QStringLiteral("The help file ") + path +
                            QStringLiteral(" cannot be read: ") + file.errorString());
    // The size is checked before the file is read; parse checks it again for bytes that come from
    // elsewhere.
    if (file.size() > MaxFileSize)
        throw QuillaneError(QStringLiteral("The help file ") + path + QStringLiteral(" is too large."));
    try {
        return parse(file.readAll());
    } catch (const QuillaneError &error) {
        throw QuillaneError(error.message() + QStringLiteral(" (") + path + QStringLiteral(")"));
    }
}

HelpFile HelpFile::parse(const QByteArray &bytes)
{
    if (bytes.size() > MaxFileSize)
        damaged(QStringLiteral("it is too large."));
    HelpFile help;
    QXmlStreamReader reader(bytes);
    // readNextStartElement skips the prolog and white space, so the first element must be help.
    if (!reader.readNextStartElement() || reader.name() != QLatin1String("help"))
        damaged(QStringLiteral("it does not start with a help element."));
    help.m_title = reader.attributes().value(QLatin1String("title")).toString();
    help.m_contentsId = reader.attributes().value(QLatin1String("contents")).toString();

    QSet<QString> ids;
    QSet<int> contexts;
    // This returns false at help's end tag or on an error, which ends the loop. Other elements at
    // this level are skipped whole, along with any topics nested inside them.
    while (reader.readNextStartElement()) {
        if (reader.name() != QLatin1String("topic")) {
            reader.skipCurrentElement();
            continue;
        }
        // The limit is checked before each new topic, so at most MaxTopics are kept.
        if (help.m_topics.size() >= MaxTopics)
            damaged(QStringLiteral("it holds too many topics."));
        Topic topic;
        const QXmlStreamAttributes attributes = reader.attributes();
        topic.id = attributes.value(QLatin1String("id")).toString();
        topic.title = attributes.value(QLatin1String("title")).toString();
        if (topic.id.isEmpty())
            damaged(QStringLiteral("a topic has no id."));
        if (ids.contains(topic.id))
            damaged(QStringLiteral("the topic id ") + topic.id + QStringLiteral(" is used twice."));
        if (attributes.hasAttribute(QLatin1String("context"))) {
            bool ok = false;
            topic.context = attributes.value(QLatin1String("context")).toInt(&ok);
            // toInt fails on text that is not a number, and zero and negatives are refused, which
            // matches topicForContext treating 0 and below as no context.
            if (!ok || topic.context <= 0)
                damaged(QStringLiteral("the topic ") + topic.id +
                        QStringLiteral(" has an invalid context number."));
            if (contexts.contains(topic.context))
                damaged(QStringLiteral("the context number ") + QString::number(topic.context) +
                        QStringLiteral(" is used twice."));
            contexts.insert(topic.context);
        }
        // Reads the topic's content, nested markup included, up to its end tag. On an XML error
        // the loop stops, and the error is reported after it.
        topic.html = reader.readElementText(QXmlStreamReader::IncludeChildElements);
        if (reader.hasError())
            break;
        topic.plainText = plainTextOf(topic.html);
        // The id is recorded only once the topic has been read completely.
        ids.insert(topic.id);
        help.m_topics.append(std::move(topic));
    }
    if (reader.hasError())
        damaged(reader.errorString() + QStringLiteral(" at line ") +
                QString::number(reader.lineNumber()) + QStringLiteral("."));
    if (help.m_topics.isEmpty())
        damaged(QStringLiteral("it holds no topics."));
    // An empty contents attribute is allowed; contentsTopic then falls back to the first topic.
    if (!help.m_contentsId.isEmpty() && !help.topicForId(help.m_contentsId))
        damaged(QStringLiteral("the contents topic ") + help.m_contentsId +
                QStringLiteral(" is missing."));
    return help;
}

const HelpFile::Topic *HelpFile::topicForContext(int context) const
{
    if (context <= 0)
        return nullptr;
    for (const Topic &topic : m_topics) {
        if (topic.context == context)
            return &topic;
    }
    return nullptr;
}

const HelpFile::Topic *HelpFile::topicForId(const QString &id) const
{
    for (const Topic &topic : m_topics) {
        if (topic.id == id)
            return &topic;
    }
    return nullptr;
}

const HelpFile::Topic *HelpFile::contentsTopic() const
{
    if (const Topic *topic = topicForId(m_contentsId))
        return topic;
    // parse refuses a file with no topics, so for a parsed file the first topic exists.
    return &m_topics.constFirst();
}

QList<const HelpFile::Topic *> HelpFile::search(const QString &query) const
{
    // The query is split into words on white space. Each word must then appear somewhere as a
    // case-insensitive substring.
    const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<const Topic *> inTitle;
    QList<const Topic *> inText;
    // An empty or blank query finds nothing.
    if (words.isEmpty())
        return inTitle;
    const auto holdsAll = [&words](const QString &text) {
        for (const QString &word : words) {
            if (!text.contains(word, Qt::CaseInsensitive))
                return false;
        }
        return true;
    };
    // Topics whose title holds every word come first. Then come topics that match only when the
    // title and text are taken together, each group in file order and each topic at most once.
    // With "print margin", a topic titled "Printing" whose text mentions margins lands in the
    // second group.
    for (const Topic &topic : m_topics) {
        if (holdsAll(topic.title))
            inTitle.append(&topic);
        else if (holdsAll(topic.title + QLatin1Char(' ') + topic.plainText))
            inText.append(&topic);
    }
    return inTitle + inText;
}
