#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ChooserTestSheets.h"
#include "catalog/LayoutChooser.h"
#include "catalog/SheetMiniature.h"
#include "catalog/SheetSearch.h"
#include "common/TestSupport.h"
#include "sheet/LayoutDescription.h"

namespace {

QStringList rows(const LayoutChooser &dialog)
{
    QStringList names;
    for (int row = 0; row < dialog.rowCount(); ++row)
        names.append(dialog.rowText(row));
    return names;
}

QStringList names(const SheetCatalog &catalog, const std::vector<int> &sheets)
{
    QStringList names;
    for (int sheet : sheets)
        names.append(catalog.sheets()[std::size_t(sheet)].productName());
    return names;
}

const QStringList TableNames{QStringLiteral("Test"), QStringLiteral("Ten"), QStringLiteral("Big"),
                             QStringLiteral("Dup"), QStringLiteral("DUP")};

void type(LayoutChooser &dialog, const QString &text)
{
    dialog.searchBox()->clear();
    QTest::keyClicks(dialog.searchBox(), text);
}

// The first entry selected, described and drawn: what the dialog shows when it opens.
void expectFirstTableEntryShown(const LayoutChooser &dialog, const char *when)
{
    EXPECT_EQ(dialog.currentRow(), 0) << when;
    EXPECT_EQ(dialog.descriptionLines(), describeLayoutRecord(thirtyUp(), QLocale())) << when;
    EXPECT_EQ(dialog.miniature()->sheet(), thirtyUp()) << when;
}

TEST(SelectLayout, ListsTheTableWhateverThePaperWhenNothingIsTyped)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    SheetCatalog catalog = testCatalog();
    LayoutChooser dialog(catalog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Layout"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label1"))->text(), QStringLiteral("Available Layouts"));
    EXPECT_EQ(rows(dialog), TableNames);
    expectFirstTableEntryShown(dialog, "opened");
    EXPECT_EQ(dialog.descriptionLines().at(0), QStringLiteral("Number Across  :  3"));
    // Both entries named alike are described with the first one's values (2 across).
    dialog.setCurrentRow(4);
    EXPECT_EQ(dialog.descriptionLines().at(0), QStringLiteral("Number Across  :  2"));
    EXPECT_EQ(dialog.miniature()->sheet().numberAcross, 2);
    EXPECT_EQ(dialog.okButton()->text(), QStringLiteral("Ok"));
    EXPECT_TRUE(dialog.okButton()->isDefault());
    EXPECT_TRUE(dialog.searchBox()->placeholderText().startsWith(QStringLiteral("Search")));
    // The paper filter narrows a search; the table is listed whole.
    EXPECT_EQ(dialog.paperFilter(), defaultPaperFilter(QLocale()));
    for (PaperFilter paper : {PaperFilter::A4, PaperFilter::Other, PaperFilter::Letter, PaperFilter::Any}) {
        dialog.setPaperFilter(paper);
        EXPECT_EQ(rows(dialog), TableNames) << int(paper);
        expectFirstTableEntryShown(dialog, "paper changed");
    }
}

TEST(SelectLayout, TypingFiltersTheTableAndTheCatalogTogether)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    SheetCatalog catalog = testCatalog();
    LayoutChooser dialog(catalog);
    const struct {
        const char *text;
        PaperFilter paper;
        const char *listed; // a sheet the list must hold; empty: none
    } cases[] = {
        {"5160", PaperFilter::Any, "Avery 5160"},
        {"L7160", PaperFilter::Any, "Avery L7160"},
        {"address", PaperFilter::Any, "Avery L7160"},
        {"dup", PaperFilter::Any, "DUP"},
        {"address", PaperFilter::A4, ""},
        {"address", PaperFilter::Letter, ""},
        {"round", PaperFilter::Other, ""},
        {"63.5 x 38.1", PaperFilter::Any, ""},
        {"2-5/8", PaperFilter::Letter, ""},
        {"no such sheet", PaperFilter::Any, ""},
    };
    for (const auto &c : cases) {
        dialog.setPaperFilter(c.paper);
        type(dialog, QLatin1String(c.text));
        const std::vector<int> found = searchSheets(catalog, QLatin1String(c.text), c.paper);
        // The list is the search's answer over the table and the catalog, in its order.
        EXPECT_EQ(rows(dialog), names(catalog, found)) << c.text;
        if (*c.listed) {
            EXPECT_TRUE(rows(dialog).contains(QLatin1String(c.listed))) << c.text;
        }
        if (found.empty()) {
            EXPECT_EQ(dialog.currentRow(), -1) << c.text;
            EXPECT_TRUE(dialog.descriptionLines().isEmpty()) << c.text;
            EXPECT_EQ(dialog.chosenLayout(), std::nullopt) << c.text;
            continue;
        }
        // The first match is selected, described and drawn.
        const SheetTemplate &first = catalog.sheets()[std::size_t(found.front())];
        EXPECT_EQ(dialog.currentRow(), 0) << c.text;
        EXPECT_EQ(dialog.currentSheet(), found.front()) << c.text;
        EXPECT_EQ(dialog.descriptionLines().mid(0, 6), describeLayoutRecord(first.layout, QLocale()).mid(0, 6))
            << c.text;
        EXPECT_EQ(dialog.miniature()->sheet().name, first.layout.name) << c.text;
    }
    // Clearing the box brings back the table, its first entry selected and described.
    dialog.setCurrentRow(dialog.rowCount() - 1);
    QTest::keyClick(dialog.searchBox(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(dialog.searchBox(), Qt::Key_Backspace);
    EXPECT_TRUE(dialog.searchBox()->text().isEmpty());
    EXPECT_EQ(rows(dialog), TableNames);
    expectFirstTableEntryShown(dialog, "cleared");
}

TEST(SelectLayout, ArrowKeysInTheSearchBoxMoveThroughTheList)
{
    SheetCatalog catalog = testCatalog();
    LayoutChooser dialog(catalog);
    dialog.show();
    QTest::keyClick(dialog.searchBox(), Qt::Key_Down);
    QTest::keyClick(dialog.searchBox(), Qt::Key_Down);
    EXPECT_EQ(dialog.currentRow(), 2);
    QTest::keyClick(dialog.searchBox(), Qt::Key_Up);
    EXPECT_EQ(dialog.currentRow(), 1);
    EXPECT_EQ(dialog.miniature()->sheet(), tenUp());
}

TEST(SelectLayout, ChooseGivesTheConfirmedRecordOnly)
{
    SheetCatalog catalog = testCatalog();
    catalog.addTable([] {
        LayoutTable withEmptyName;
        withEmptyName.addLayout(thirtyUp(QString()));
        return withEmptyName;
    }());
    LabelLayout lastDup = thirtyUp(QStringLiteral("DUP"));
    lastDup.reserved21 = 2;
    LabelLayout big = thirtyUp(QStringLiteral("Big"));
    big.numberAcross = 15;
    big.numberDown = 14;
    const struct {
        const char *what;
        const char *typed;
        int row; // -1: cancel
        std::optional<LabelLayout> chosen;
    } cases[] = {
        {"confirmed first", "", 0, thirtyUp()},
        {"confirmed third", "", 2, big},
        // Either entry of a name shared in the table applies the last of them.
        {"first of two alike", "", 3, lastDup},
        {"second of two alike", "", 4, lastDup},
        {"cancelled", "", -1, std::nullopt},
        {"empty name", "", 5, std::nullopt},
        {"a catalog sheet", "L7160", 0, a4AddressSheet().layout},
        {"a table entry found by typing", "dup", 0, lastDup},
        {"nothing found", "no such sheet", 0, std::nullopt},
    };
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    for (const auto &c : cases) {
        prompts.reset();
        const int row = c.row;
        const QString typed = QLatin1String(c.typed);
        prompts.dialogAnswers.push_back([row, typed](QDialog &d) {
            auto &dialog = static_cast<LayoutChooser &>(d);
            if (row < 0)
                return int(QDialog::Rejected);
            dialog.setPaperFilter(PaperFilter::Any);
            QTest::keyClicks(dialog.searchBox(), typed);
            dialog.setCurrentRow(row);
            return int(QDialog::Accepted);
        });
        EXPECT_EQ(LayoutChooser::chooseLayout(catalog, nullptr), c.chosen) << c.what;
    }
    prompts.reset();
    SheetCatalog empty;
    prompts.dialogAnswers.push_back([](QDialog &) { return int(QDialog::Accepted); });
    EXPECT_EQ(LayoutChooser::chooseLayout(empty, nullptr), std::nullopt);
    prompts.reset();
}

TEST(SelectLayout, ACatalogSheetIsDescribedWithMillimetresAfterTheTableLines)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    SheetCatalog catalog = testCatalog();
    LayoutChooser dialog(catalog);
    // A table entry: its seven lines as always, millimetres beside the lengths.
    EXPECT_EQ(dialog.descriptionLines().size(), 7);
    EXPECT_EQ(dialog.descriptionMillimetres().mid(2, 4),
              (QStringList{QStringLiteral("66.7 mm"), QStringLiteral("25.4 mm"), QStringLiteral("12.7 mm"),
                           QStringLiteral("12.7 mm")}));

    dialog.selectSheet(6); // Avery L7160
    ASSERT_EQ(dialog.rowText(dialog.currentRow()), QStringLiteral("Avery L7160"));
    const QStringList lines = dialog.descriptionLines();
    const QStringList millimetres = dialog.descriptionMillimetres();
    EXPECT_EQ(lines.mid(0, 7), describeLayoutRecord(a4AddressSheet().layout, QLocale()));
    EXPECT_EQ(lines.at(2), QStringLiteral("Label Width  :  2.50 inches"));
    EXPECT_EQ(millimetres.at(2), QStringLiteral("63.5 mm"));
    EXPECT_EQ(millimetres.at(3), QStringLiteral("38.1 mm"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Product  :  Avery L7160")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Kind  :  Address Labels")));
    EXPECT_EQ(dialog.miniature()->sheet(), a4AddressSheet().layout);
}

TEST(SelectLayout, NewLayoutAddsTheDesignedSheetToTheCatalogAndSelectsIt)
{
    SheetCatalog catalog = testCatalog();
    const std::size_t held = catalog.sheets().size();
    // Without a designer there is no button.
    EXPECT_FALSE(LayoutChooser(catalog).newLayoutButton()->isVisibleTo(nullptr));

    SheetTemplate designed = product("My", "Tabs 12", tenUp(), "US-Letter", "Folder Tabs");
    designed.source = SheetSource::User;
    std::optional<SheetTemplate> answer;
    int asked = 0;
    LayoutChooser dialog(catalog, nullptr, [&](QWidget *) {
        ++asked;
        return answer;
    });
    ASSERT_FALSE(dialog.newLayoutButton()->isHidden());
    dialog.setPaperFilter(PaperFilter::A4);

    // The designer closed without saving: nothing changes.
    QTest::mouseClick(dialog.newLayoutButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(catalog.sheets().size(), held);
    EXPECT_EQ(rows(dialog), TableNames);
    EXPECT_EQ(dialog.currentRow(), 0);

    answer = designed;
    QTest::mouseClick(dialog.newLayoutButton(), Qt::LeftButton);
    ASSERT_EQ(catalog.sheets().size(), held + 1);
    EXPECT_EQ(catalog.sheets().back(), designed);
    EXPECT_EQ(dialog.currentSheet(), int(held));
    EXPECT_EQ(dialog.rowText(dialog.currentRow()), QStringLiteral("My Tabs 12"));
    EXPECT_EQ(dialog.miniature()->sheet(), designed.layout);
    EXPECT_EQ(dialog.chosenLayout(), designed.layout);
}

} // namespace
