#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include "../catalog/ChooserTestSheets.h"
#include "MainWindowTestFixture.h"
#include "layoutdialogs/LayoutChooser.h"
#include "catalog/SheetSearch.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"

namespace {

class LayoutCatalog : public MainWindowTest
{
protected:
    // The window with the shipped layout table and three products of a catalog.
    void startWithTestCatalog()
    {
        start();
        SheetCatalog catalog;
        catalog.addTable(m_window->layouts());
        catalog.addTemplates({letterAddressSheet(), a4AddressSheet(), roundSheet()});
        m_window->setSheetCatalog(catalog);
    }

    // Queues the answer to the next layout selection: type the product's part, take the
    // product among the matches (the shipped table names some parts too), confirm.
    static void chooseProduct(const SheetTemplate &sheet)
    {
        ScriptedPrompts::instance().dialogAnswers.push_back([sheet](QDialog &dialog) {
            auto *chooser = qobject_cast<LayoutChooser *>(&dialog);
            if (!chooser)
                return int(QDialog::Rejected);
            chooser->setPaperFilter(PaperFilter::Any);
            QTest::keyClicks(chooser->searchBox(), sheet.part);
            for (int row = 0; row < chooser->rowCount(); ++row) {
                if (chooser->rowText(row) == sheet.productName())
                    chooser->setCurrentRow(row);
            }
            EXPECT_EQ(chooser->rowText(chooser->currentRow()), sheet.productName());
            return int(QDialog::Accepted);
        });
    }
};

TEST_F(LayoutCatalog, TheCatalogStartsWithTheLayoutTable)
{
    start();
    const SheetCatalog &catalog = m_window->sheetCatalog();
    ASSERT_GE(int(catalog.sheets().size()), m_window->layouts().layoutCount());
    for (int i = 1; i <= m_window->layouts().layoutCount(); ++i) {
        EXPECT_EQ(catalog.sheets()[std::size_t(i - 1)].layout, m_window->layouts().layout(i)) << i;
        EXPECT_EQ(catalog.sheets()[std::size_t(i - 1)].source, SheetSource::Table) << i;
    }
}

// New starts an empty page on a catalog sheet, Change Layout moves the page onto one
// keeping the labels' texts; the page holds the sheet's whole record.
TEST_F(LayoutCatalog, NewAndChangeLayoutApplyACatalogSheet)
{
    startWithTestCatalog();
    chooseProduct(a4AddressSheet());
    m_window->newPage();
    EXPECT_EQ(m_window->page().layout(), a4AddressSheet().layout);
    EXPECT_EQ(m_window->page().labelsPerPage(), 21);
    EXPECT_FALSE(m_window->isModified());
    EXPECT_TRUE(m_window->isEditorShown());
    EXPECT_EQ(m_window->currentCell(), 1);

    QTest::keyClicks(m_window->editor(), QStringLiteral("kept"));
    chooseProduct(roundSheet());
    m_prompts.yesNoCancelAnswers = {0}; // "Save changes?" No
    m_window->changeLayout();
    EXPECT_EQ(m_window->page().layout(), roundSheet().layout);
    EXPECT_EQ(m_window->page().labelsPerPage(), 6);
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("kept"));
    EXPECT_TRUE(m_window->isModified());
}

TEST_F(LayoutCatalog, NewLayoutOffersTheDesignedSheetSelected)
{
    startWithTestCatalog();
    QMenu *file = control<QMenu>(*m_window, "fileMenu");
    const QList<QAction *> items = file->actions();
    QAction *newLayout = control<QAction>(*m_window, "newLayoutAction");
    ASSERT_EQ(items.indexOf(newLayout), items.indexOf(control<QAction>(*m_window, "changeLayoutAction")) + 1);
    EXPECT_EQ(newLayout->text(), QStringLiteral("New Layout..."));

    SheetTemplate designed = product("My", "Tabs 12", tenUp(QString()), "US-Letter", "Folder Tabs");
    designed.source = SheetSource::User;
    std::optional<SheetTemplate> answer;
    m_window->setLayoutDesign([&](QWidget *) { return answer; });
    const std::size_t held = m_window->sheetCatalog().sheets().size();

    // Nothing designed: nothing asked, nothing changes.
    newLayout->trigger();
    EXPECT_TRUE(m_prompts.log.isEmpty());
    EXPECT_EQ(m_window->sheetCatalog().sheets().size(), held);

    // Designed, then the selection cancelled: the page stays, the sheet is kept for later.
    newPage();
    m_prompts.reset();
    QTest::keyClicks(m_window->editor(), QStringLiteral("mine"));
    answer = designed;
    int offered = -1;
    ScriptedPrompts::instance().dialogAnswers.push_back([&](QDialog &dialog) {
        offered = static_cast<LayoutChooser &>(dialog).currentSheet();
        return int(QDialog::Rejected);
    });
    newLayout->trigger();
    EXPECT_EQ(m_prompts.log, QStringList{QStringLiteral("Dialog: Select Layout")});
    ASSERT_EQ(m_window->sheetCatalog().sheets().size(), held + 1);
    EXPECT_EQ(offered, int(held));
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QStringLiteral("mine"));
    EXPECT_TRUE(m_window->isModified());

    // Confirmed: the page's changes are asked about, then a new page starts on the sheet.
    m_prompts.reset();
    answer = designed;
    m_prompts.yesNoCancelAnswers = {0};
    ScriptedPrompts::instance().dialogAnswers.push_back([](QDialog &) { return int(QDialog::Accepted); });
    newLayout->trigger();
    EXPECT_EQ(m_prompts.log, (QStringList{QStringLiteral("Dialog: Select Layout"), QStringLiteral("YesNoCancel: Save: Save changes?")}));
    EXPECT_EQ(m_window->page().layout(), designed.layout);
    EXPECT_EQ(m_window->page().cellText(1)->plainText(), QString());
    EXPECT_FALSE(m_window->isModified());
}

} // namespace
