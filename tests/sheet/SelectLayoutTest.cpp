/*
 * Tests how layouts are described and chosen. inchesText turns thousandths of an inch into text
 * with two decimals and the locale's decimal separator. describeLayoutRecord gives one line for
 * each value, and the paper line only for paper codes 0 to 3. LayoutChooser lists every name in
 * table order and describes the current row. chooseLayout returns a name only when the dialog is
 * accepted and the chosen name is not empty; ScriptedPrompts decides how each dialog ends.
 */
#include <QListWidget>
#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

#include "SheetTestLayouts.h"
#include "common/TestSupport.h"
#include "sheet/LayoutDescription.h"
#include "sheet/LayoutChooser.h"

namespace {

// Collects each row's text in order, so that a whole list can be compared with one QStringList.
QStringList items(const QListWidget &list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items.append(list.item(i)->text());
    return items;
}

// Restores the default locale a test changed.
struct ScopedLocale
{
    // The default initialiser of m_saved runs before this body, so it holds the locale that was
    // the default before this change.
    explicit ScopedLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(m_saved); }
    QLocale m_saved = QLocale();
};

TEST(layoutDescription, InchesRoundHalfAwayFromZeroWithTheLocaleSeparator)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    // Rounding is half away from zero in both signs: 2625 is 2.625 and gives "2.63", 5 is 0.005
    // and gives "0.01", and -125 gives "-0.13", not "-0.12".
    const struct {
        int thousandths;
        const char *english;
        const char *german;
    } cases[] = {
        {2625, "2.63", "2,63"},   {188, "0.19", "0,19"},     {8500, "8.50", "8,50"},
        {125, "0.13", "0,13"},    {0, "0.00", "0,00"},       {4, "0.00", "0,00"},
        {5, "0.01", "0,01"},      {-125, "-0.13", "-0,13"},  {1000, "1.00", "1,00"},
        {123456789, "123456.80", "123456,80"}, {99999994, "99999.99", "99999,99"},
    };
    // The same value is checked in both locales; only the decimal separator should differ.
    for (const auto &c : cases) {
        EXPECT_EQ(inchesText(c.thousandths, english), QLatin1String(c.english)) << c.thousandths;
        EXPECT_EQ(inchesText(c.thousandths, german), QLatin1String(c.german)) << c.thousandths;
    }
}

TEST(layoutDescription, SevenLinesOrSixForAnUnknownPaper)
{
    LabelLayout layout = thirtyUp();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QStringList expected{
        QStringLiteral("Number Across  :  3"),           QStringLiteral("Number Down  :  10"),
        QStringLiteral("Label Width  :  2.63 inches"),   QStringLiteral("Label Height  :  1.00 inches"),
        QStringLiteral("Left Margin  :  0.50 inches"),   QStringLiteral("Top Margin  :  0.50 inches"),
        QStringLiteral("Paper Size  :  Letter"),
    };
    EXPECT_EQ(describeLayoutRecord(layout, english), expected);
    const char *const papers[] = {"Letter", "A4", "Letter Landscape", "A4 Landscape"};
    for (int paper = 0; paper < 4; ++paper) {
        layout.paperSize = paper;
        EXPECT_EQ(describeLayoutRecord(layout, english).constLast(),
                  QStringLiteral("Paper Size  :  ") + QLatin1String(papers[paper]));
    }
    // Paper codes outside 0 to 3 drop the last line, so the other six lines stay exactly as
    // before.
    for (int paper : {-1, 4, 99}) {
        layout.paperSize = paper;
        EXPECT_EQ(describeLayoutRecord(layout, english), expected.mid(0, 6)) << paper;
    }
    // The layout still has paper code 99 from the loop, so only the width line, at index 2, is
    // compared.
    const QLocale french(QLocale::French, QLocale::France);
    EXPECT_EQ(describeLayoutRecord(layout, french).at(2), QStringLiteral("Label Width  :  2,63 inches"));
}

TEST(SelectLayout, ListsEveryNameAndDescribesTheFirstMatch)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    const LayoutTable table = testLayoutTable();
    LayoutChooser dialog(table);
    // Rows follow the table's order of addition, and both spellings of the duplicated name are
    // listed.
    EXPECT_EQ(items(*dialog.m_layoutList),
              (QStringList{QStringLiteral("Test"), QStringLiteral("Ten"), QStringLiteral("Big"),
                           QStringLiteral("Dup"), QStringLiteral("DUP")}));
    EXPECT_EQ(dialog.m_layoutList->currentRow(), 0);
    EXPECT_EQ(items(*dialog.m_descriptionList).at(0), QStringLiteral("Number Across  :  3"));
    // Both entries named alike are described with the first one's values (2 across).
    dialog.m_layoutList->setCurrentRow(4);
    // Row 4 is DUP, built from thirtyUp with 3 across. Seeing 2 means its values came from Dup,
    // built from tenUp, so the lookup by name treats the two spellings as one.
    EXPECT_EQ(items(*dialog.m_descriptionList).at(0), QStringLiteral("Number Across  :  2"));
    EXPECT_EQ(dialog.m_okButton->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(dialog.m_okButton->isDefault());
}

TEST(SelectLayout, ChooseGivesTheConfirmedNameOnly)
{
    LayoutTable withEmptyName = testLayoutTable();
    // The sixth layout, row 5, has an empty name, so that confirming it can be checked to give
    // nothing.
    withEmptyName.addLayout(thirtyUp(QString()));
    const struct {
        const char *what;
        int row; // -1: cancel
        std::optional<QString> chosen;
    } cases[] = {
        {"confirmed first", 0, QStringLiteral("Test")},
        {"confirmed third", 2, QStringLiteral("Big")},
        {"cancelled", -1, std::nullopt},
        {"empty name", 5, std::nullopt},
    };
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    for (const auto &c : cases) {
        // Clears the answers left from the case before, so each case's dialog gets only its own
        // answer.
        prompts.reset();
        const int row = c.row;
        // The answer is handed the dialog as a QDialog and casts it back to reach the list. It
        // selects the row and returns the code the dialog ends with; row is captured by value, so
        // each answer keeps its own row.
        prompts.dialogAnswers.push_back([row](QDialog &d) {
            auto &dialog = static_cast<LayoutChooser &>(d);
            if (row < 0)
                return int(QDialog::Rejected);
            dialog.m_layoutList->setCurrentRow(row);
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(LayoutChooser::chooseLayout(withEmptyName, nullptr), c.chosen) << c.what;
    }
    prompts.reset();
    LayoutTable empty;
    prompts.dialogAnswers.push_back([](QDialog &) { return int(QDialog::Accepted); });
    // With no layouts there is no row to confirm, so even an accepted dialog gives no name.
    EXPECT_EQ(LayoutChooser::chooseLayout(empty, nullptr), std::nullopt);
}

} // namespace
