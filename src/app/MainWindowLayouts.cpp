#include "app/MainWindow.h"

#include "layoutdialogs/LayoutDesigner.h"
#include "widgetbase/Cursors.h"
#include "platform/PrinterNudges.h"
#include "widgetbase/Prompts.h"
#include "widgetbase/QuillaneApplication.h"
#include "printing/CalibrationSheet.h"
#include "printdialogs/PrintCommands.h"

SheetCatalog &MainWindow::sheetCatalog()
{
    if (!m_catalog) {
        // Reading every template folder takes a moment; damaged files are listed, never thrown.
        hourglassCursor();
        m_catalog = std::make_unique<SheetCatalog>(SheetCatalog::load(m_layouts, CatalogFolders::standard()));
        defaultCursor();
    }
    return *m_catalog;
}

void MainWindow::setSheetCatalog(SheetCatalog catalog)
{
    m_catalog = std::make_unique<SheetCatalog>(std::move(catalog));
}

std::optional<SheetTemplate> MainWindow::designLayout(QWidget *parent)
{
    if (m_layoutDesign)
        return m_layoutDesign(parent);
    return LayoutDesigner::designLayout(CatalogFolders::standard().designFolder, parent,
                                        [this](const LabelLayout &layout) { printCalibrationSheet(layout); });
}

void MainWindow::printCalibrationSheet(const LabelLayout &layout)
{
    if (!findPrinter()) {
        inform(QStringLiteral("No printer is available for a test print."));
        return;
    }
    hourglassCursor();
    try {
        CalibrationSheet::printOn(m_printer.settings.printer(), layout, m_printer.settings.nudges());
    } catch (const std::exception &error) {
        defaultCursor();
        showDefaultErrorReport(error);
        return;
    }
    defaultCursor();
    notePrinterChoice(true);
}

// A designed sheet is offered in the layout selection, selected: Ok starts a page on it
// as New does, after the usual question about the page's changes; Cancel keeps the page
// shown, and the sheet stays in the list for later.
void MainWindow::newLayout()
{
    // Read before the designer saves, so that the saved sheet is not read in as well as added.
    SheetCatalog &catalog = sheetCatalog();
    std::optional<SheetTemplate> designed = designLayout(this);
    if (!designed)
        return;
    std::vector<SheetTemplate> added;
    added.push_back(std::move(*designed));
    catalog.addTemplates(std::move(added));
    startNewPage(int(catalog.sheets().size()) - 1);
}
