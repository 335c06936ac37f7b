/*
 * Checks LabelFill by building it from a model label and a column list, filling records and
 * comparing the result through describe or plainText. The format cases pass one fixed column order
 * and give each record's values in that same order. The error cases expect the constructor itself
 * to throw QuillaneError. Another case reads a list whose header repeats a column name and checks
 * that only a field naming that column is refused. The last case fills values the model's fonts
 * cannot draw and checks what is reported and that the text keeps them.
 */
#include <gtest/gtest.h>

#include "fill/AddressList.h"
#include "fill/LabelFill.h"
#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "../richtext/RichTextDescription.h"
#include "ModelLabel.h"

namespace {

// Values are matched to columns by position: index 2 of each record is Street 2 and index 3 is
// Zip.
const QStringList columns = {QStringLiteral("Name"), QStringLiteral("Street"), QStringLiteral("Street 2"),
                             QStringLiteral("Zip"), QStringLiteral("City")};

TEST(LabelFill, ValuesTakeTheFormatOfTheirFieldAndEmptyLinesGo)
{
    // Street 2 is empty here, so every case that uses ann also covers an empty field.
    const QStringList ann = {QStringLiteral("Ann Archer"), QStringLiteral("1 Oak Road"), QString(),
                             QStringLiteral("12345"), QStringLiteral("Springfield")};
    // Each case names itself for SCOPED_TRACE, gives the model body passed to modelLabel, the
    // record, and the expected describe output.
    const struct
    {
        const char *name;
        const char *model;
        QStringList values;
        const char *expected;
    } cases[] = {
        {"bold field, plain text around it", "To: {\\b <<Name>>} (private)", ann,
         "<l>[Arial 10]To: [Arial 10 b]Ann Archer[Arial 10] (private)"},
        {"the format of the name, not of the markers", "<<{\\i\\f1\\fs28 Name}>>", ann,
         "<l>[Courier New 14 i]Ann Archer"},
        {"every way of writing a field; names without regard to case and blanks",
         "\\{\\{name\\}\\}/\\'ab\\{ Zip \\}\\'bb/\\{\\{CITY\\}\\}", ann, "<l>[Arial 10]Ann Archer/12345/Springfield"},
        {"an empty middle line goes with its line break",
         "{\\b <<Name>>}\\par <<Street>>\\par <<Street 2>>\\par <<Zip>> <<City>>", ann,
         "<l>[Arial 10 b]Ann Archer | <l>[Arial 10]1 Oak Road | <l>[Arial 10]12345 Springfield"},
        {"an empty first line and an empty last line",
         "<<Street 2>>\\par <<Name>>\\par  <<Street 2>> \\par", ann, "<l>[Arial 10]Ann Archer"},
        {"an empty line between centred lines leaves them centred",
         "\\qc <<Name>>\\par\\ql <<Street 2>>\\par\\qc <<City>>", ann,
         "<c>[Arial 10]Ann Archer | <c>[Arial 10]Springfield"},
        {"a line of several empty fields goes; text beside an empty field stays",
         "<<Name>>\\par <<Zip>> <<City>>\\par Zip: <<Zip>>", {QStringLiteral("Ann"), {}, {}, {}, {}},
         "<l>[Arial 10]Ann | <l>[Arial 10]Zip:"},
        {"an empty field takes one blank beside it along",
         "<<Zip>> <<City>>\\par <<Name>> <<Street 2>> <<Street>>\\par <<City>> <<Zip>>",
         {QStringLiteral("Ann"), QStringLiteral("Oak"), {}, {}, QStringLiteral("Paris")},
         "<l>[Arial 10]Paris | <l>[Arial 10]Ann Oak | <l>[Arial 10]Paris"},
        {"manual line breaks count as line ends", "<<Name>>\\line <<Street 2>>\\line <<City>>", ann,
         "<l>[Arial 10]Ann Archer\u2028Springfield"},
        {"a line break in a value starts a paragraph in the same format",
         "\\qr {\\b <<Street>>}\\par <<City>>", {{}, QStringLiteral("2 Elm St\r\nApt 4"), {}, {}, QStringLiteral("Rome")},
         "<r>[Arial 10 b]2 Elm St | <r>[Arial 10 b]Apt 4 | <r>[Arial 10]Rome"},
        {"every line empty leaves an empty label", "<<Street 2>>\\par <<Zip>>", {QStringLiteral("Ann")}, "<l>"},
        {"missing values are empty", "<<Name>>|<<City>>", {QStringLiteral("Ann")}, "<l>[Arial 10]Ann|"},
    };
    // A case with fewer values than columns, such as {"Ann"}, leaves the remaining fields empty
    // instead of failing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const RichText model = modelLabel(c.model);
        const QString before = describe(model);
        // One LabelFill is built per case and filled once; a field error would surface here rather
        // than in fill.
        const LabelFill fill(model, columns);
        EXPECT_EQ(describe(fill.fill(c.values)), QString::fromUtf8(c.expected));
        // Filling must leave the model untouched: its description before and after the fill has to
        // match.
        EXPECT_EQ(describe(model), before);
    }
}

// The messages are checked only as prefixes, so the "<<>>" case just requires the message to start
// with the empty field's name in guillemets.
TEST(LabelFill, AFieldThatNamesNoColumnIsAnError)
{
    const struct
    {
        // Model bodies go through modelLabel, so << and >> become the guillemet escapes.
        const char *model;
        const char *message;
    } cases[] = {
        {"<<Name>>\\par <<Stret>>",
         "the field \u00abStret\u00bb of the model label names no column of the list (its columns: Name, Street, "
         "Street 2, Zip, City)"},
        {"<<>>", "the field \u00ab\u00bb"},
        {"Name and Street, without fields", "the model label holds no field to fill"},
        {"<<Name\\par >> {Zip}", "the model label holds no field to fill"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.model);
        try {
            // Only the constructor runs; the model is rejected before any record is filled. The
            // last case shows that markers split by a paragraph break, and a plain RTF brace
            // group, do not count as fields.
            LabelFill(modelLabel(c.model), columns);
            ADD_FAILURE() << "no error";
        } catch (const QuillaneError &error) {
            EXPECT_TRUE(error.message().startsWith(QString::fromUtf8(c.message))) << error.message().toStdString();
        }
    }
}

// A list whose header gives a name to several columns fills a model that does not ask
// for it; a field that does is refused, the message naming the column.
TEST(LabelFill, AFieldNamingARepeatedColumnIsAnErrorOthersFill)
{
    // Phone and PHONE differ only in case, yet they count as one repeated name; the error below
    // reports it as "Phone" although the field is written "phone".
    const AddressList list = AddressList::read("Name,Phone,City,PHONE\nAnn,1,Paris,2\n");
    // A model that does not ask for the repeated column fills normally, as the first assertion
    // shows.
    const LabelFill fill(modelLabel("<<Name>>\\par <<City>>"), list.columns, 0, list.repeatedColumns);
    EXPECT_EQ(fill.fill(list.records[0]).plainText(), QStringLiteral("Ann\nParis"));
    try {
        LabelFill(modelLabel("<<Name>>\\par << phone >>"), list.columns, 0, list.repeatedColumns);
        ADD_FAILURE() << "no error";
    } catch (const QuillaneError &error) {
        EXPECT_EQ(error.message(), QStringLiteral("the field \u00abphone\u00bb of the model label names the column "
                                                  "\"Phone\", which appears more than once in the header row of the list"));
    }
}

// Bold text stays in Arial, so the Name field is reported under Arial and City under Courier New
// from \f1; the Greek letter in Zip is showable and produces no entry.
TEST(LabelFill, CharactersTheFontCannotShowAreReported)
{
    const LabelFill fill(modelLabel("{\\b <<Name>>}\\par {\\f1 <<City>>}\\par <<Zip>>"), columns);
    QList<LabelFill::Unshowable> unshowable;
    // Liberation Sans and Liberation Mono (Arial's and Courier New's stand-ins) hold
    // Latin and Greek letters but no Chinese ones.
    const RichText text = fill.fill({QStringLiteral("Zo\u00eb \u4e2d\u6587 \u4e2d"), {}, {}, QStringLiteral("\u03a9 12"),
                                     QStringLiteral("\u5317\u4eac")},
                                    &unshowable);
    // One entry per field that has unshowable characters: Name and City. Within Name the repeated
    // character is listed only once, as the expected string shows.
    ASSERT_EQ(unshowable.size(), 2);
    EXPECT_EQ(unshowable[0].column, QStringLiteral("Name"));
    EXPECT_EQ(unshowable[0].characters, QStringLiteral("\u4e2d\u6587"));
    EXPECT_EQ(unshowable[0].font, QStringLiteral("Arial"));
    EXPECT_EQ(unshowable[1].column, QStringLiteral("City"));
    EXPECT_EQ(unshowable[1].characters, QStringLiteral("\u5317\u4eac"));
    EXPECT_EQ(unshowable[1].font, QStringLiteral("Courier New"));
    // Reported, not dropped: the text keeps them.
    EXPECT_TRUE(text.plainText().contains(QStringLiteral("\u4e2d\u6587")));
}

} // namespace
