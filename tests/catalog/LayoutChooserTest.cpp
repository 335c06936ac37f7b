#include <QApplication>
#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "ChooserTestSheets.h"
#include "layoutdialogs/LayoutChooser.h"
#include "layoutdialogs/SheetMiniature.h"
#include "catalog/SheetSearch.h"
#include "common/TestSupport.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "page/LayoutDescription.h"
#include "platform/ProgramMode.h"
#include "page/LayoutDescription.h"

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

// Each test has preferences of its own: the dialog opens on the paper stored there.
class SelectLayout : public ::testing::Test
{
protected:
    const ScopedProgramDirectory m_folder;
};
using SmallScreen = SelectLayout;

// The first entry selected, described and drawn: what the dialog shows when it opens.
void expectFirstTableEntryShown(const LayoutChooser &dialog, const char *when)
{
    EXPECT_EQ(dialog.currentRow(), 0) << when;
    EXPECT_EQ(dialog.descriptionLines(), describeLayoutRecord(thirtyUp(), QLocale())) << when;
    EXPECT_EQ(dialog.miniature()->sheet(), thirtyUp()) << when;
}

TEST_F(SelectLayout, ListsTheTableOnAllPapersWhenNothingIsTypedOrChosen)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    SheetCatalog catalog = testCatalog();
    LayoutChooser dialog(catalog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Layout"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("layoutLabel"))->text(), QStringLiteral("Available Layouts"));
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
    // The list shows every paper's sheets, and the filter says so.
    const auto *paperBox = dialog.findChild<QComboBox *>(QStringLiteral("paperFilterBox"));
    EXPECT_EQ(dialog.paperFilter(), PaperFilter::Any);
    EXPECT_EQ(paperBox->currentText(), QStringLiteral("All"));
}

// The paper beside the search box narrows the table's entries as it narrows a search, so
// the list never shows sheets of another paper than the one the box names; the paper the
// user picks is the one the dialog opens on next time.
TEST_F(SelectLayout, ThePaperChosenFiltersTheListAndIsRemembered)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    SheetCatalog catalog = testCatalog();
    {
        LayoutChooser dialog(catalog);
        auto *paperBox = dialog.findChild<QComboBox *>(QStringLiteral("paperFilterBox"));
        ASSERT_EQ(paperBox->currentText(), QStringLiteral("All"));
        // The user steps up from All to Other and to A4: the test table is all Letter.
        QTest::keyClick(paperBox, Qt::Key_Up);
        QTest::keyClick(paperBox, Qt::Key_Up);
        EXPECT_EQ(dialog.paperFilter(), PaperFilter::A4);
        EXPECT_TRUE(rows(dialog).isEmpty());
        EXPECT_EQ(dialog.currentRow(), -1);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("matchCountLabel"))->text(),
                  QStringLiteral("No A4 layout; 5 on other paper (Paper: All)"));
        type(dialog, QStringLiteral("address"));
        EXPECT_EQ(rows(dialog), QStringList{QStringLiteral("Avery L7160")});
        QTest::keyClick(paperBox, Qt::Key_Up);
        EXPECT_EQ(dialog.paperFilter(), PaperFilter::Letter);
        EXPECT_EQ(rows(dialog), QStringList{QStringLiteral("Avery 5160")});
        dialog.searchBox()->clear();
        EXPECT_EQ(rows(dialog), TableNames);
        EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("matchCountLabel"))->text(), QString());
    }
    EXPECT_EQ(ProfileFile(iniFileName()).readString(QStringLiteral("Layouts"), QStringLiteral("Paper"), QString()),
              QStringLiteral("Letter"));

    ProfileFile(iniFileName()).writeString(QStringLiteral("Layouts"), QStringLiteral("Paper"), QStringLiteral("A4"));
    {
        LayoutChooser dialog(catalog);
        EXPECT_EQ(dialog.paperFilter(), PaperFilter::A4);
        EXPECT_TRUE(rows(dialog).isEmpty());
        // Showing a sheet of other paper sets the filter for it, which is not the user's
        // choice: the stored paper stays.
        dialog.selectSheet(0);
        EXPECT_EQ(dialog.paperFilter(), PaperFilter::Any);
        EXPECT_EQ(dialog.rowText(dialog.currentRow()), QStringLiteral("Test"));
    }
    EXPECT_EQ(ProfileFile(iniFileName()).readString(QStringLiteral("Layouts"), QStringLiteral("Paper"), QString()),
              QStringLiteral("A4"));
    // A value the dialog does not know opens it on All.
    ProfileFile(iniFileName())
        .writeString(QStringLiteral("Layouts"), QStringLiteral("Paper"), QStringLiteral("Tabloid"));
    EXPECT_EQ(LayoutChooser(catalog).paperFilter(), PaperFilter::Any);
}

TEST_F(SelectLayout, TypingFiltersTheTableAndTheCatalogTogether)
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

TEST_F(SelectLayout, ArrowKeysInTheSearchBoxMoveThroughTheList)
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

TEST_F(SelectLayout, ChooseGivesTheConfirmedRecordOnly)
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

// Ok with nothing to choose (a search that found nothing) used to close the dialog as if
// cancelled: the user is told, and the dialog stays for another search.
TEST_F(SelectLayout, OkWithNothingSelectedSaysSoAndStaysOpen)
{
    SheetCatalog catalog = testCatalog();
    LayoutChooser dialog(catalog);
    dialog.setPaperFilter(PaperFilter::Any);
    dialog.show();
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    const QString told = QStringLiteral("Inform: No layout is selected. Select one in the list, or press Cancel to "
                                        "leave the layout as it is.");
    type(dialog, QStringLiteral("no such sheet"));
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts.log, QStringList{told});
    // Enter in the search box presses Ok.
    QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(prompts.log, (QStringList{told, told}));

    type(dialog, QStringLiteral("L7160"));
    QTest::keyClick(dialog.searchBox(), Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.chosenLayout(), a4AddressSheet().layout);
    EXPECT_EQ(prompts.log.size(), 2);
    prompts.reset();
}

// Avery 5160 is also sold as thirty other numbers: their line wraps beside the
// millimetres instead of pushing their column out of view.
TEST_F(SelectLayout, ALongDescriptionLineWrapsAndTheMillimetresStayInView)
{
    ScopedLocale locale(QLocale(QLocale::English, QLocale::UnitedStates));
    SheetCatalog catalog;
    catalog.addTable(testLayoutTable());
    SheetTemplate sheet = letterAddressSheet();
    sheet.equivalents.clear();
    for (const char *part : {"5260", "5510", "5520", "5560", "5810", "5920", "5960", "5970", "5971", "5972",
                             "5979", "5980", "6240", "6241", "6460", "6498", "6970", "8160", "8250", "8460",
                             "8620", "8660", "8810", "8860", "8920", "15660", "15700", "15960", "16460", "18160"})
        sheet.equivalents.append(QLatin1String(part));
    catalog.addTemplates({sheet});
    LayoutChooser dialog(catalog);
    dialog.show();
    dialog.selectSheet(int(catalog.sheets().size()) - 1);
    ASSERT_EQ(dialog.rowText(dialog.currentRow()), QStringLiteral("Avery 5160"));
    QApplication::processEvents();

    auto *description = dialog.findChild<QTreeWidget *>(QStringLiteral("descriptionList"));
    ASSERT_NE(description, nullptr);
    const int visibleWidth = description->viewport()->width();
    int alsoSoldAs = -1;
    for (int row = 0; row < description->topLevelItemCount(); ++row) {
        const QModelIndex millimetres = description->model()->index(row, 1);
        EXPECT_LE(description->visualRect(millimetres).right(), visibleWidth) << row;
        // On one line.
        EXPECT_GT(description->visualRect(millimetres).width(),
                  description->fontMetrics().horizontalAdvance(description->topLevelItem(row)->text(1)))
            << row;
        if (description->topLevelItem(row)->text(0).startsWith(QStringLiteral("Also Sold As")))
            alsoSoldAs = row;
    }
    EXPECT_EQ(description->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(dialog.descriptionMillimetres().at(2), QStringLiteral("66.7 mm"));
    // The numbers' line is whole: as tall as its text wrapped in its column.
    ASSERT_GE(alsoSoldAs, 0);
    const QModelIndex line = description->model()->index(alsoSoldAs, 0);
    const QRect cell = description->visualRect(line);
    const QRect wrapped = description->fontMetrics().boundingRect(
        QRect(0, 0, cell.width() - 8, 10000), Qt::TextWordWrap, description->topLevelItem(alsoSoldAs)->text(0));
    EXPECT_GT(wrapped.height(), description->fontMetrics().height()); // more than one line
    EXPECT_GE(cell.height(), wrapped.height());
}

TEST_F(SelectLayout, ACatalogSheetIsDescribedWithMillimetresAfterTheTableLines)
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

TEST_F(SelectLayout, NewLayoutAddsTheDesignedSheetToTheCatalogAndSelectsIt)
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
    dialog.setPaperFilter(PaperFilter::Letter);

    // The designer closed without saving: nothing changes.
    QTest::mouseClick(dialog.newLayoutButton(), Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(catalog.sheets().size(), held);
    EXPECT_EQ(rows(dialog), TableNames);
    EXPECT_EQ(dialog.currentRow(), 0);
    // A sheet on other paper than the list shows is shown all the same.
    designed.layout.paperSize = 1;
    designed.paperId = QStringLiteral("A4");

    answer = designed;
    QTest::mouseClick(dialog.newLayoutButton(), Qt::LeftButton);
    ASSERT_EQ(catalog.sheets().size(), held + 1);
    EXPECT_EQ(catalog.sheets().back(), designed);
    EXPECT_EQ(dialog.currentSheet(), int(held));
    EXPECT_EQ(dialog.rowText(dialog.currentRow()), QStringLiteral("My Tabs 12"));
    EXPECT_EQ(dialog.miniature()->sheet(), designed.layout);
    EXPECT_EQ(dialog.chosenLayout(), designed.layout);
}

// On a screen of 1024 x 600 pixels at two device pixels per pixel (the run
// catalog_small_screen; 512 x 300 for the program) the dialog fits the screen with its
// buttons in view, its controls scrolling above them. On other screens it fits as well.
TEST_F(SmallScreen, TheLayoutChooserFitsTheScreen)
{
    SheetCatalog catalog = testCatalog();
    ScriptedPrompts &prompts = ScriptedPrompts::instance();
    prompts.reset();
    QRect frame;
    QRect available;
    QStringList outside;
    int sideways = -1;
    prompts.dialogAnswers.push_back([&](QDialog &dialog) {
        dialog.show();
        QApplication::processEvents();
        frame = dialog.frameGeometry();
        available = dialog.screen()->availableGeometry();
        // Scrolled up and down, never sideways: the search box and the paper beside it in view.
        for (const char *name : {"okButton", "cancelButton", "helpButton", "searchBox", "paperFilterBox"}) {
            const auto *control = dialog.findChild<QWidget *>(QLatin1String(name));
            const QRect place(control->mapTo(&dialog, QPoint(0, 0)), control->size());
            if (!dialog.rect().contains(place))
                outside.append(QLatin1String(name));
        }
        sideways = dialog.findChild<QScrollArea *>(QStringLiteral("controlsArea"))->horizontalScrollBar()->maximum();
        dialog.hide();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(LayoutChooser::chooseLayout(catalog, nullptr), std::nullopt);
    EXPECT_EQ(sideways, 0);
    EXPECT_TRUE(available.contains(frame)) << "frame " << frame.width() << " x " << frame.height() << " at "
                                           << frame.x() << ", " << frame.y() << " on " << available.width() << " x "
                                           << available.height();
    EXPECT_EQ(outside, QStringList());
    prompts.reset();
}

} // namespace
