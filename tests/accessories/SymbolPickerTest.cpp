/*
 * Drives the symbol selector dialog and the font scans behind it. The keystroke caption and the
 * grid column count are checked as pure functions. The scans that pick symbol-mapped and Unicode
 * faces are checked against installed fonts and damaged font bytes. Dialog cases either build a
 * SymbolPicker with font-source lambdas, which fixes the faces offered, or run it through
 * SymbolCommand, which keeps one dialog across runs. For runs, ScriptedPrompts plays each shown
 * dialog with a queued lambda that clicks controls by object name and returns the result, and its
 * log lists the prompts shown. Clipboard cases paste into a RichTextEditor and round-trip through
 * RtfWriter and RtfReader, reading back the pasted character's face, symbol flag and size.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QRawFont>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QToolButton>

#include <memory>

#include "accessories/SymbolFonts.h"
#include "accessories/SymbolPicker.h"
#include "accessories/RepeatButton.h"
#include "common/RecordingHelp.h"
#include "common/TestSupport.h"
#include "widgetbase/Help.h"
#include "richtexteditor/RichTextEditor.h"
#include "richtexteditor/RichTextEditor.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

// Folder holding the font file that the first SymbolFonts case reads byte by byte with
// isTrueTypeSymbolFont; that case stops at once if the file cannot be opened there.
const QString WineFonts = QStringLiteral("/usr/local/share/fonts/quillane-wine/");

// A font list with no fonts in it.
QStringList noFonts()
{
    return {};
}

// Uses EXPECT rather than ASSERT because GoogleTest's fatal assertions only compile in functions
// returning void. A missing control is reported with its name and null comes back, and callers
// dereference the result unchecked, so that report is the one to read first.
template <typename T>
T *child(QWidget &dialog, const char *name)
{
    T *child = dialog.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// The one character of a text with its face, symbol flag and size.
struct StagedCharacter
{
    QString text;
    QString face;
    bool symbol = false;
    int pointSize = 0;
};

// Reads only the first fragment of the first block, so for a one-character staging text it gives
// that character's attributes, while the plain text still covers the whole document. On an empty
// document the loop never runs and the face stays empty, the flag false and the size 0.
StagedCharacter describe(const RichText &text)
{
    StagedCharacter staged;
    staged.text = text.plainText();
    const QTextBlock block = text.document().firstBlock();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const CharAttributes attributes = text.attributes(it.fragment().charFormat());
        staged.face = text.fontName(attributes.fontNumber);
        staged.symbol = text.isSymbolFont(attributes.fontNumber);
        staged.pointSize = attributes.pointSize;
        break;
    }
    return staged;
}

// Owns the dialog the way the main window does: created on first use, kept after.
struct SymbolCommand
{
    // Deletes whatever dialog the runs left in form, so the dialog lives until the command goes
    // out of scope; the Cancel case relies on this to find the first run's choices in its second
    // run.
    ~SymbolCommand() { delete form; }
    bool run(const SymbolPicker::FontListSource &fonts = {}, const SymbolPicker::FontListSource &unicodeFonts = {})
    {
        // Passes form by name so an earlier run's dialog is reused, with no parent window. The
        // Cancel case's second run passes no sources at all and still sees the first run's faces.
        return runSymbolPicker(form, nullptr, fonts, unicodeFonts);
    }
    SymbolPicker *form = nullptr;
};

} // namespace

TEST(SymbolPicker, KeystrokeCaptions)
{
    // Code 32 is named Spacebar, codes 33 to 126 show the character itself, and 127 and above read
    // as Alt plus the code in four digits, e.g. 169 gives Alt+0169.
    const std::pair<int, const char *> cases[] = {
        {32, "Keystroke: Spacebar"}, {33, "Keystroke: !"},        {65, "Keystroke: A"},
        {38, "Keystroke: &"},        {126, "Keystroke: ~"},       {127, "Keystroke: Alt+0127"},
        {169, "Keystroke: Alt+0169"}, {255, "Keystroke: Alt+0255"},
    };
    for (const auto &[code, caption] : cases)
        EXPECT_EQ(SymbolPicker::keystrokeCaption(code), QString::fromLatin1(caption)) << code;
}

TEST(SymbolPicker, ColumnsByDisplaySize)
{
    // The pairs sit on band edges: sizes 6 to 10 expect 14 columns, 11 to 20 expect 10, 21 to 30
    // expect 8, 31 to 40 expect 6, 41 to 50 expect 4, 51 to 60 expect 3 and 61 to 72 expect 2.
    // Sizes 5 and 73 lie outside the range and give 0.
    const std::pair<int, int> cases[] = {{6, 14},  {10, 14}, {11, 10}, {20, 10}, {21, 8},
                                         {30, 8},  {31, 6},  {40, 6},  {41, 4},  {50, 4},
                                         {51, 3},  {60, 3},  {61, 2},  {72, 2},  {5, 0}, {73, 0}};
    for (const auto &[size, columns] : cases)
        EXPECT_EQ(SymbolPicker::columnsForSize(size), columns) << size;
}

TEST(SymbolFonts, OnlyTrueTypeFontsWithTheSymbolMapQualify)
{
    // The failure message joins the faces actually found, so a missing face shows what was there
    // instead.
    const QStringList faces = installedSymbolFontFaces();
    for (const char *face : {"Marlett", "Webdings", "Wingdings"})
        EXPECT_TRUE(faces.contains(QString::fromLatin1(face))) << face << " in " << faces.join(QLatin1Char(',')).toStdString();
    // Unicode-mapped fonts, including this Symbol, and CFF or Type 1 fonts do not.
    for (const char *face : {"Symbol", "DejaVu Sans", "Standard Symbols PS", "Liberation Sans"})
        EXPECT_FALSE(faces.contains(QString::fromLatin1(face))) << face;
    // The list must already be in case-insensitive order, so sorting a copy with the same
    // comparison must change nothing.
    QStringList sorted = faces;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(faces, sorted);
    // removeDuplicates returns how many entries it dropped, so 0 means no face appears twice; it
    // runs on a copy because faces is const.
    EXPECT_EQ(QStringList(faces).removeDuplicates(), 0);

    QFile wingdings(WineFonts + QStringLiteral("wingding.ttf"));
    ASSERT_TRUE(wingdings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(isTrueTypeSymbolFont(wingdings));
    // The second argument picks a font inside a collection; this file is a single font, so index 1
    // is refused.
    EXPECT_FALSE(isTrueTypeSymbolFont(wingdings, 1)); // not a collection
    const QByteArray bytes = wingdings.readAll();

    struct Case
    {
        const char *name;
        QByteArray data;
    };
    // Only the first four bytes change, to the OpenType tag for CFF outlines, so the outline type
    // alone must cause the refusal.
    QByteArray cff = bytes;
    cff.replace(0, 4, "OTTO");
    // Byte 4 is the high byte of the table count in the font header, so 0xFF there claims tens of
    // thousands of tables the file cannot hold.
    QByteArray manyTables = bytes;
    manyTables[4] = char(0xFF);
    // Each case must be refused rather than read past its end; the cuts at 12, 40 and 300 bytes
    // stop the data inside successively later parts of the font, as the names say.
    const Case damaged[] = {
        {"empty", QByteArray()},
        {"header only", bytes.left(12)},
        {"cut in the table directory", bytes.left(40)},
        {"cut before the character map", bytes.left(300)},
        {"CFF outlines", cff},
        {"absurd table count", manyTables},
        {"collection without fonts", QByteArray("ttcf\0\1\0\0\0\0\0\0", 12)},
        {"collection pointing outside", QByteArray("ttcf\0\1\0\0\0\0\0\1\x7f\xff\xff\xff", 16)},
        {"text", QByteArray("this is not a font at all, just some words")},
    };
    for (const Case &c : damaged) {
        // QBuffer takes a pointer to a non-const QByteArray, so each case's const data is copied
        // first.
        QByteArray data = c.data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::ReadOnly);
        EXPECT_FALSE(isTrueTypeSymbolFont(buffer)) << c.name;
    }
}

TEST(SymbolPicker, StartsWithTheSpaceInTheFirstFontAtTwelvePoints)
{
    // The source lists one face twice in different case. The combo keeps it once and in sorted
    // order, yet the dialog starts on the source's first face rather than the first sorted one.
    SymbolPicker dialog(nullptr, [] { return QStringList{QStringLiteral("Wingdings"), QStringLiteral("Marlett"),
                                                        QStringLiteral("wingdings"), QStringLiteral("Webdings")}; },
                      &noFonts);
    auto *sets = child<QComboBox>(dialog, "symbolSets");
    ASSERT_EQ(sets->count(), 3); // sorted, each once
    EXPECT_EQ(sets->itemText(0), QStringLiteral("Marlett"));
    EXPECT_EQ(dialog.currentFace(), QStringLiteral("Wingdings"));
    EXPECT_EQ(dialog.displaySize(), 12);
    EXPECT_EQ(dialog.columns(), 8);
    // A symbol font fills the grid with codes 32 to 255, 224 entries, so row r holds code 32 + r
    // and row 223 holds 255.
    EXPECT_EQ(child<QListWidget>(dialog, "symbolList")->count(), 224);
    EXPECT_EQ(child<QListWidget>(dialog, "symbolList")->item(223)->text(), QString(QChar(255)));
    EXPECT_EQ(dialog.selectedCode(), 32);
    // startUp runs before the caption check. The staging editor, read after it, must hold the
    // selected space in the first face at 12 points as a symbol-font character.
    dialog.startUp();
    EXPECT_EQ(child<QLabel>(dialog, "keystroke")->text(), QStringLiteral("Keystroke: Spacebar"));
    const StagedCharacter staged = describe(dialog.stagingEditor().text());
    EXPECT_EQ(staged.text, QStringLiteral(" "));
    EXPECT_EQ(staged.face, QStringLiteral("Wingdings"));
    EXPECT_TRUE(staged.symbol);
    EXPECT_EQ(staged.pointSize, 12);
    EXPECT_TRUE(dialog.stagingEditor().isReadOnly());
}

TEST(SymbolPicker, SizeButtonsStepWithinLimitsAndRestage)
{
    SymbolPicker dialog(nullptr, [] { return QStringList{QStringLiteral("Wingdings")}; }, &noFonts);
    auto *smaller = child<RepeatButton>(dialog, "smallerButton");
    auto *larger = child<RepeatButton>(dialog, "largerButton");
    auto *standard = child<QToolButton>(dialog, "sizeButton");
    // The held-button case depends on these timings: a 400 ms wait before repeating, then one step
    // every 100 ms.
    EXPECT_TRUE(smaller->autoRepeat());
    EXPECT_EQ(smaller->autoRepeatDelay(), 400);
    EXPECT_EQ(smaller->autoRepeatInterval(), 100);

    // The standard size button sets 20 from 12, and the staged character's point size follows
    // every change.
    standard->click();
    EXPECT_EQ(dialog.displaySize(), 20);
    EXPECT_EQ(dialog.columns(), 10);
    EXPECT_EQ(describe(dialog.stagingEditor().text()).pointSize, 20);

    // From 20, fourteen steps of one reach the 6-point floor; the remaining six clicks leave it
    // there.
    for (int i = 0; i < 20; ++i)
        smaller->click();
    EXPECT_EQ(dialog.displaySize(), 6);
    EXPECT_EQ(dialog.columns(), 14);
    EXPECT_EQ(describe(dialog.stagingEditor().text()).pointSize, 6);
    // From 6, sixty-six steps reach the 72-point ceiling and the other four clicks are ignored; at
    // 72 the grid narrows to two columns.
    for (int i = 0; i < 70; ++i)
        larger->click();
    EXPECT_EQ(dialog.displaySize(), 72);
    EXPECT_EQ(dialog.columns(), 2);
    EXPECT_EQ(describe(dialog.stagingEditor().text()).pointSize, 72);
}

TEST(SymbolPicker, HeldSizeButtonRepeats)
{
    SymbolPicker dialog(nullptr, [] { return QStringList{QStringLiteral("Wingdings")}; });
    // The dialog is shown so that mouse events reach the button. qWait spins the event loop, so
    // the repeat timer fires during the waits.
    dialog.show();
    auto *larger = child<RepeatButton>(dialog, "largerButton");
    QTest::mousePress(larger, Qt::LeftButton);
    // At 250 ms the 400 ms delay has not ended, so no step may have happened yet.
    QTest::qWait(250);
    EXPECT_EQ(dialog.displaySize(), 12); // nothing before the first pause ends
    QTest::qWait(750);
    QTest::mouseRelease(larger, Qt::LeftButton);
    // About six repeats in that second, then the release; a busy machine may delay timers.
    EXPECT_GE(dialog.displaySize(), 12 + 3);
    EXPECT_LE(dialog.displaySize(), 12 + 8);
}

TEST(SymbolPicker, OkPutsTheSymbolOnTheClipboardAndItPastesInItsFontAndSize)
{
    // The singleton keeps its answers and log between tests, so each case resets it before
    // queueing the lambda that plays the dialog.
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    SymbolCommand command;
    prompts.dialogAnswers.push_back([](QDialog &dialog) {
        // Row 'J' - 32 is 74 - 32 = 42, which holds code 74, the letter J. The size button then
        // makes it 20 points before the copy button accepts.
        child<QListWidget>(dialog, "symbolList")->setCurrentRow('J' - 32); // a smiling face
        child<QToolButton>(dialog, "sizeButton")->click();
        child<QToolButton>(dialog, "copyCharButton")->click();
        return dialog.result();
    });
    // The clipboard is primed with other text so the checks below prove that Ok replaced it.
    QApplication::clipboard()->setText(QStringLiteral("replaced"));
    ASSERT_TRUE(command.run([] { return QStringList{QStringLiteral("Wingdings")}; }, &noFonts));
    EXPECT_EQ(prompts.log, QStringList(QStringLiteral("Dialog: Symbol Selector")));

    const QMimeData *clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->text(), QStringLiteral("J"));
    ASSERT_TRUE(clip->hasFormat(QStringLiteral("Rich Text Format")));
    // The RTF flavour names the face with fcharset2, RTF's symbol character set, which lets a
    // reader restore the character as a symbol-font character.
    EXPECT_TRUE(clip->data(QStringLiteral("Rich Text Format")).contains("\\fcharset2 Wingdings;"));

    // The label editor pastes it at the caret, beside its own text.
    RichTextEditor label;
    label.setText(RichText::fromPlainText(QStringLiteral("Call ")));
    // Caret 5 is just after "Call ", so the paste lands at the end of the text.
    label.setCaretPosition(5);
    label.pasteFromClipboard();
    const RichText pasted = label.text();
    EXPECT_EQ(pasted.plainText(), QStringLiteral("Call J"));
    const auto symbolAt = [](const RichText &text) {
        QTextCursor cursor(const_cast<QTextDocument *>(&text.document()));
        // QTextCursor::charFormat gives the format of the character before the cursor, so position
        // 6 reads the pasted J at index 5.
        cursor.setPosition(6);
        const CharAttributes attributes = text.attributes(cursor.charFormat());
        return std::make_tuple(text.fontName(attributes.fontNumber), text.isSymbolFont(attributes.fontNumber),
                               attributes.pointSize);
    };
    EXPECT_EQ(symbolAt(pasted), std::make_tuple(QStringLiteral("Wingdings"), true, 20));

    // Saved and read back, the symbol keeps its font with the symbol character set.
    const RichText reread = RtfReader::read(RtfWriter::write(pasted));
    EXPECT_EQ(reread.plainText(), QStringLiteral("Call J"));
    EXPECT_EQ(symbolAt(reread), std::make_tuple(QStringLiteral("Wingdings"), true, 20));
}

TEST(SymbolPicker, CancelLeavesTheClipboardAndReopeningKeepsTheChoices)
{
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    SymbolCommand command;
    // Two faces are offered so that the first run can switch face and the second run can see the
    // switch kept.
    const auto fonts = [] { return QStringList{QStringLiteral("Webdings"), QStringLiteral("Wingdings")}; };
    prompts.dialogAnswers.push_back([](QDialog &dialog) {
        // Row 169 - 32 = 137 holds code 169; one larger step then takes the size from 12 to 13.
        child<QListWidget>(dialog, "symbolList")->setCurrentRow(169 - 32);
        child<RepeatButton>(dialog, "largerButton")->click();
        auto *sets = child<QComboBox>(dialog, "symbolSets");
        sets->setCurrentIndex(sets->findText(QStringLiteral("Webdings")));
        // The test calls onFontChosen itself after changing the combo index, so the new face is
        // applied before Cancel.
        static_cast<SymbolPicker &>(dialog).onFontChosen();
        child<QToolButton>(dialog, "cancelButton")->click(); // captioned Cancel
        return dialog.result();
    });
    QApplication::clipboard()->setText(QStringLiteral("keep me"));
    // Cancel makes run return false and must leave the primed clipboard text in place.
    EXPECT_FALSE(command.run(fonts, &noFonts));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("keep me"));

    StagedCharacter restaged;
    QString caption;
    // The lambda captures by reference and copies out what the reused dialog shows, so the checks
    // can run after run returns.
    prompts.dialogAnswers.push_back([&](QDialog &dialog) {
        auto &symbols = static_cast<SymbolPicker &>(dialog);
        EXPECT_EQ(symbols.currentFace(), QStringLiteral("Webdings"));
        EXPECT_EQ(symbols.displaySize(), 13);
        EXPECT_EQ(symbols.selectedCode(), 169);
        restaged = describe(symbols.stagingEditor().text());
        caption = child<QLabel>(dialog, "keystroke")->text();
        // A double click is a selection plus Ok.
        auto *list = child<QListWidget>(dialog, "symbolList");
        // Row 1 holds code 33, '!'. Emitting itemDoubleClicked directly fires what a double click
        // fires, which must select and accept in one go.
        list->setCurrentRow(33 - 32);
        Q_EMIT list->itemDoubleClicked(list->currentItem());
        return dialog.result();
    });
    ASSERT_TRUE(command.run());
    EXPECT_EQ(restaged.face, QStringLiteral("Webdings"));
    EXPECT_EQ(restaged.pointSize, 13);
    EXPECT_EQ(restaged.text, QString(QChar(169)));
    EXPECT_EQ(caption, QStringLiteral("Keystroke: Alt+0169"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("!"));
    // One log entry for each run, so no other prompt appeared in either.
    EXPECT_EQ(prompts.log.size(), 2);
}

TEST(SymbolPicker, WithoutSymbolFontsNothingIsEverInserted)
{
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    SymbolCommand command;
    QApplication::clipboard()->setText(QStringLiteral("untouched"));
    // With both sources empty there is nothing to pick. The log holds only the message and no
    // dialog entry, and run returns false; the later run without sources does the same.
    EXPECT_FALSE(command.run(&noFonts, &noFonts));
    EXPECT_FALSE(command.run());
    EXPECT_EQ(prompts.log, QStringList({QStringLiteral("Inform: No Symbol fonts installed"),
                                        QStringLiteral("Inform: No Symbol fonts installed")}));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("untouched"));
}

// The symbols people put on labels, each by its Unicode character.
const std::pair<char32_t, const char *> LabelSymbols[] = {
    {0x2702, "scissors"},   {0x2708, "airplane"},   {0x2709, "envelope"},      {0x2713, "check mark"},
    {0x2714, "heavy check mark"}, {0x2605, "black star"}, {0x2606, "white star"}, {0x260E, "telephone"},
    {0x2665, "heart suit"}, {0x2764, "heavy heart"}, {0x2192, "right arrow"},  {0x21D2, "double arrow"},
    {0x25CF, "black circle"}, {0x25A0, "black square"}, {0x2121, "telephone sign"}, {0x2122, "trade mark"},
};

TEST(SymbolFonts, UnicodeFontsWithLabelSymbolsQualify)
{
    // The symbol-encoded faces listed below must not appear here, and no face may appear twice.
    const QStringList faces = installedUnicodeSymbolFontFaces();
    for (const char *face : {"DejaVu Sans", "Symbola"})
        EXPECT_TRUE(faces.contains(QString::fromLatin1(face))) << face << " in " << faces.join(QLatin1Char(',')).toStdString();
    // Text fonts with a handful of symbols and the symbol-encoded fonts do not.
    for (const char *face : {"Liberation Sans", "DejaVu Serif", "Wingdings", "Webdings", "Symbol"})
        EXPECT_FALSE(faces.contains(QString::fromLatin1(face))) << face;
    EXPECT_EQ(QStringList(faces).removeDuplicates(), 0);

    // The full candidate list holds 192 + 256 + 112 + 96 + 80 = 736 characters and starts at
    // U+2700.
    const QList<char32_t> all = labelSymbolCharacters();
    EXPECT_EQ(all.constFirst(), char32_t(0x2700)); // Dingbats first
    EXPECT_EQ(all.size(), 192 + 256 + 112 + 96 + 80);
    // For each face, every common label symbol must be found, and every character reported must be
    // drawn by the face itself.
    for (const char *face : {"DejaVu Sans", "Symbola"}) {
        const QList<char32_t> drawn = labelSymbolsOfFace(QString::fromLatin1(face));
        for (const auto &[code, what] : LabelSymbols)
            EXPECT_TRUE(drawn.contains(code)) << face << ": " << what;
        QFont font{QString::fromLatin1(face)};
        // NoFontMerging stops Qt from filling missing glyphs from other fonts, so
        // supportsCharacter answers for this face alone.
        font.setStyleStrategy(QFont::NoFontMerging);
        const QRawFont raw = QRawFont::fromFont(font);
        EXPECT_TRUE(std::all_of(drawn.cbegin(), drawn.cend(), [&raw](char32_t c) { return raw.supportsCharacter(c); }))
            << face << ": only what the face itself draws";
    }
    // This face draws every candidate, so its list is as long as the full list.
    EXPECT_EQ(labelSymbolsOfFace(QStringLiteral("Symbola")).size(), all.size());
    // An unknown face yields an empty list rather than characters from some fallback font.
    EXPECT_TRUE(labelSymbolsOfFace(QStringLiteral("No Such Face Anywhere")).isEmpty());
}

// With the installed fonts the selector offers the symbol fonts and the Unicode fonts,
// and starts on the one with the most symbols.
TEST(SymbolPicker, OffersUnicodeFontsBesideTheSymbolFonts)
{
    // Default-constructed, the dialog gets its faces from the installed-font scans.
    SymbolPicker dialog;
    auto *sets = child<QComboBox>(dialog, "symbolSets");
    auto *list = child<QListWidget>(dialog, "symbolList");
    for (const char *face : {"DejaVu Sans", "Symbola", "Wingdings", "Webdings"})
        EXPECT_GE(sets->findText(QString::fromLatin1(face)), 0) << face;
    EXPECT_EQ(dialog.currentFace(), QStringLiteral("Symbola"));
    EXPECT_FALSE(dialog.currentFaceIsSymbolFont());
    // The grid holds exactly that face's characters in the order labelSymbolsOfFace gives them.
    EXPECT_EQ(dialog.gridCharacters(), labelSymbolsOfFace(QStringLiteral("Symbola")));
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("\u2700"));
    dialog.startUp();
    EXPECT_EQ(child<QLabel>(dialog, "keystroke")->text(), QStringLiteral("Unicode: U+2700"));

    // The staged character is the Unicode character in that font, not a symbol font.
    ASSERT_TRUE(dialog.selectCharacter(0x260E));
    StagedCharacter staged = describe(dialog.stagingEditor().text());
    EXPECT_EQ(staged.text, QStringLiteral("\u260E"));
    EXPECT_EQ(staged.face, QStringLiteral("Symbola"));
    EXPECT_FALSE(staged.symbol);
    EXPECT_EQ(child<QLabel>(dialog, "keystroke")->text(), QStringLiteral("Unicode: U+260E"));

    // Another Unicode font keeps the selected symbol; a symbol font shows its 224 codes.
    sets->setCurrentIndex(sets->findText(QStringLiteral("DejaVu Sans")));
    dialog.onFontChosen();
    EXPECT_EQ(dialog.selectedCode(), 0x260E);
    EXPECT_EQ(describe(dialog.stagingEditor().text()).face, QStringLiteral("DejaVu Sans"));
    sets->setCurrentIndex(sets->findText(QStringLiteral("Wingdings")));
    dialog.onFontChosen();
    EXPECT_TRUE(dialog.currentFaceIsSymbolFont());
    EXPECT_EQ(list->count(), 224);
    EXPECT_EQ(dialog.selectedCode(), 32);
    staged = describe(dialog.stagingEditor().text());
    EXPECT_EQ(staged.face, QStringLiteral("Wingdings"));
    EXPECT_TRUE(staged.symbol);
    EXPECT_EQ(child<QLabel>(dialog, "keystroke")->text(), QStringLiteral("Keystroke: Spacebar"));

    // The codes the symbol font does not draw keep their entries but are not shown.
    QFont wingdings(QStringLiteral("Wingdings"));
    wingdings.setStyleStrategy(QFont::NoFontMerging);
    const QRawFont raw = QRawFont::fromFont(wingdings);
    int shown = 0;
    for (int row = 0; row < list->count(); ++row) {
        const char32_t code = char32_t(32 + row);
        const bool drawn = raw.supportsCharacter(code) || raw.supportsCharacter(0xF000 + code);
        EXPECT_EQ(list->isRowHidden(row), !drawn) << int(code);
        shown += drawn ? 1 : 0;
    }
    // A count strictly between 1 and 224 proves the hiding is selective, neither all rows nor
    // none.
    EXPECT_GT(shown, 1);
    EXPECT_LT(shown, 224) << "this Wingdings holds a few dozen pictures";
}

TEST(SymbolPicker, UnicodeSymbolGoesToTheClipboardAsItsCharacter)
{
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    SymbolCommand command;
    // 0x2709 is in the offered face's grid, so selectCharacter succeeds; the size button then sets
    // 20 points before the copy button accepts.
    prompts.dialogAnswers.push_back([](QDialog &dialog) {
        auto &symbols = static_cast<SymbolPicker &>(dialog);
        EXPECT_TRUE(symbols.selectCharacter(0x2709));
        child<QToolButton>(dialog, "sizeButton")->click();
        child<QToolButton>(dialog, "copyCharButton")->click();
        return dialog.result();
    });
    // Only a Unicode face is offered here, so the staged character is a Unicode character.
    ASSERT_TRUE(command.run(&noFonts, [] { return QStringList{QStringLiteral("DejaVu Sans")}; }));
    const QMimeData *clip = QApplication::clipboard()->mimeData();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->text(), QStringLiteral("\u2709"));
    const QByteArray rtf = clip->data(QStringLiteral("Rich Text Format"));
    EXPECT_TRUE(rtf.contains("\\fcharset0 DejaVu Sans;")) << rtf.toStdString();
    EXPECT_TRUE(rtf.contains("\\fs40 \\u9993?")) << rtf.toStdString();

    RichTextEditor label;
    label.setText(RichText::fromPlainText(QStringLiteral("Mail ")));
    label.setCaretPosition(5);
    label.pasteFromClipboard();
    EXPECT_EQ(label.text().plainText(), QStringLiteral("Mail \u2709"));
    // Saved and read back, the symbol is the same character in the same font.
    const RichText reread = RtfReader::read(RtfWriter::write(label.text()));
    // Position 6 reads the format of the character before it, the symbol pasted at index 5.
    QTextCursor at(const_cast<QTextDocument *>(&reread.document()));
    at.setPosition(6);
    const CharAttributes symbol = reread.attributes(at.charFormat());
    EXPECT_EQ(reread.fontName(symbol.fontNumber), QStringLiteral("DejaVu Sans"));
    EXPECT_FALSE(reread.isSymbolFont(symbol.fontNumber));
    EXPECT_EQ(symbol.pointSize, 20);
    EXPECT_EQ(reread.plainText(), QStringLiteral("Mail \u2709"));
}

TEST(SymbolPicker, HelpButtonOpensItsTopicAndTheDialogStays)
{
    // RecordingHelp collects the help context numbers asked for while it lives.
    RecordingHelp help;
    SymbolPicker dialog(nullptr, [] { return QStringList{QStringLiteral("Wingdings")}; }, &noFonts);
    child<QPushButton>(dialog, "helpButton")->click();
    // Exactly one context is asked for, and the result is still a new dialog's 0, so the help
    // click did not end the dialog.
    EXPECT_EQ(help.contexts, QList<int>({1004}));
    EXPECT_EQ(dialog.result(), 0);
}
