/*
 * Tests HelpFile on the help file the build produces and on small XML documents. Topics are found
 * by context number, by id and by search words, and links between topics must resolve. Every kind
 * of damaged input must be rejected with a QuillaneError, and loading a file that is not there
 * must name its path.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "accessories/HelpFile.h"
#include "common/TestSupport.h"
#include "platform/QuillaneError.h"

namespace {

// QUILLANE_HELP_FILE is a string-literal macro giving the path of the built help file.
HelpFile builtHelp()
{
    return HelpFile::load(QStringLiteral(QUILLANE_HELP_FILE));
}

// Wraps topic markup in a help root titled T. The contents attribute names the id of the contents
// topic, "a" unless given.
QByteArray wrap(const QByteArray &topics, const QByteArray &contents = "a")
{
    return "<?xml version=\"1.0\"?><help title=\"T\" contents=\"" + contents + "\">" + topics +
           "</help>";
}

} // namespace

TEST(HelpFile, EveryContextTheProgramUsesHasATopic)
{
    const HelpFile help = builtHelp();
    // Context numbers the program passes when asking for help; each must have a titled topic with
    // more than 200 characters of plain text.
    for (const int context : {1001, 1002, 1003, 1004, 1005, 1006, 1008, 1009, 1015, 1020, 911}) {
        const HelpFile::Topic *topic = help.topicForContext(context);
        ASSERT_NE(topic, nullptr) << context;
        EXPECT_FALSE(topic->title.isEmpty()) << context;
        EXPECT_GT(topic->plainText.size(), 200) << "topic " << context << " is nearly empty";
    }
    EXPECT_EQ(help.contentsTopic()->id, QStringLiteral("contents"));
    EXPECT_EQ(help.title(), QStringLiteral("Quillane for Mailing Labels Help"));
}

TEST(HelpFile, EveryLinkBetweenTopicsLeadsToATopic)
{
    const HelpFile help = builtHelp();
    // Captures the target id of each topic: link in a topic's HTML.
    static const QRegularExpression link(QStringLiteral("href=\"topic:([^\"]*)\""));
    QStringList linked;
    for (const HelpFile::Topic &topic : help.topics()) {
        for (const QRegularExpressionMatch &match : link.globalMatch(topic.html)) {
            EXPECT_NE(help.topicForId(match.captured(1)), nullptr)
                << topic.id.toStdString() << " links to " << match.captured(1).toStdString();
            linked.append(match.captured(1));
        }
    }
    // The contents page reaches every other topic.
    for (const HelpFile::Topic &topic : help.topics()) {
        if (topic.id != help.contentsTopic()->id) {
            EXPECT_TRUE(linked.contains(topic.id)) << topic.id.toStdString() << " is unreachable";
        }
    }
}

TEST(HelpFile, SearchFindsTopicsByTheirWords)
{
    const HelpFile help = builtHelp();
    const auto ids = [&help](const QString &query) {
        QStringList found;
        for (const HelpFile::Topic *topic : help.search(query))
            found.append(topic->id);
        return found;
    };
    // A word only the fine-tuning topic's text holds, in any letter case.
    EXPECT_TRUE(ids(QStringLiteral("CREEPS")).contains(QStringLiteral("finetuning")));
    // All words must occur; title matches come first.
    const QStringList symbol = ids(QStringLiteral("symbols"));
    ASSERT_FALSE(symbol.isEmpty());
    EXPECT_EQ(symbol.front(), QStringLiteral("symbols"));
    // One unknown word empties the result, and a query of blanks finds nothing.
    EXPECT_TRUE(ids(QStringLiteral("wingdings xyzzy")).isEmpty());
    EXPECT_TRUE(ids(QStringLiteral("   ")).isEmpty());
    // Markup is not searched.
    EXPECT_TRUE(ids(QStringLiteral("href")).isEmpty());
}

TEST(HelpFile, ReadsTopicsAttributesAndEntities)
{
    // Entities are decoded in the title and in the plain text, while the CDATA body stays as HTML.
    const HelpFile help = HelpFile::parse(wrap(
        "<topic id=\"a\" title=\"Fish &amp; Chips\"><![CDATA[<p>Salt &amp; vinegar</p>]]></topic>"
        "<topic id=\"b\" context=\"77\" title=\"B\"><![CDATA[<b>bold</b>]]></topic>"));
    ASSERT_EQ(help.topics().size(), 2);
    EXPECT_EQ(help.topics()[0].title, QStringLiteral("Fish & Chips"));
    EXPECT_EQ(help.topics()[0].plainText, QStringLiteral("Salt & vinegar"));
    EXPECT_EQ(help.topicForContext(77)->id, QStringLiteral("b"));
    // Neither 78 nor 0 belongs to a topic, so both give nullptr.
    EXPECT_EQ(help.topicForContext(78), nullptr);
    EXPECT_EQ(help.topicForContext(0), nullptr);
    EXPECT_EQ(help.topics()[1].html, QStringLiteral("<b>bold</b>"));
}

TEST(HelpFile, DamagedFilesAreReportedNotTrusted)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    // Each case must throw a QuillaneError whose message starts with the damaged-file text.
    // Returning normally is a failure, and any other exception type escapes the try and fails the
    // test.
    const Case cases[] = {
        {"empty", QByteArray()},
        {"not xml", QByteArray("\x00\x01\x02garbage", 10)},
        {"other root", "<?xml version=\"1.0\"?><html><topic id=\"a\"/></html>"},
        {"truncated", wrap("<topic id=\"a\" title=\"A\"><![CDATA[text").left(60)},
        {"no topics", wrap("")},
        {"topic without id", wrap("<topic title=\"A\">x</topic>")},
        {"same id twice", wrap("<topic id=\"a\">x</topic><topic id=\"a\">y</topic>")},
        {"same context twice",
         wrap("<topic id=\"a\" context=\"5\">x</topic><topic id=\"b\" context=\"5\">y</topic>")},
        {"context not a number", wrap("<topic id=\"a\" context=\"five\">x</topic>")},
        {"negative context", wrap("<topic id=\"a\" context=\"-2\">x</topic>")},
        {"contents topic missing", wrap("<topic id=\"a\">x</topic>", "zz")},
        {"unclosed element", wrap("<topic id=\"a\"><p>x</topic>")},
    };
    for (const Case &c : cases) {
        try {
            HelpFile::parse(c.bytes);
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const QuillaneError &error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("The help file is damaged")))
                << c.name << ": " << error.message().toStdString();
        }
    }
}

TEST(HelpFile, MissingFileIsNamedInTheMessage)
{
    // folder.file builds the path inside the scoped folder, and that same path must appear in the
    // message.
    ScopedProgramDirectory folder;
    try {
        HelpFile::load(folder.file(QStringLiteral("QLN.HLP")));
        FAIL() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_TRUE(error.message().contains(folder.file(QStringLiteral("QLN.HLP"))));
        EXPECT_TRUE(error.message().contains(QStringLiteral("not found")));
    }
}
