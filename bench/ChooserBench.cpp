#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>

#include "BenchSupport.h"
#include "layoutdialogs/LayoutChooser.h"
#include "catalog/SheetCatalog.h"
#include "page/LayoutTable.h"

namespace {

// The shipped layout table and enough products after it to make about 2,000 sheets, on
// Letter and A4, with part numbers and kinds as a maker's catalog has them.
SheetCatalog chooserCatalog()
{
    SheetCatalog catalog;
    catalog.addTable(loadLayoutFile(QStringLiteral(QUILLANE_LAYOUT_FILE)));
    const LabelLayout &model = catalog.sheets().front().layout;
    std::vector<SheetTemplate> products;
    for (int i = 0; int(catalog.sheets().size() + products.size()) < 2000; ++i) {
        SheetTemplate sheet;
        sheet.brand = QStringLiteral("Brand%1").arg(i % 69);
        sheet.part = QString::number(5000 + i);
        sheet.equivalents = QStringList{QString::number(8000 + i)};
        sheet.description = i % 3 == 0 ? QStringLiteral("Address Labels") : QStringLiteral("Name Badges");
        sheet.paperId = i % 2 == 0 ? QStringLiteral("A4") : QStringLiteral("US-Letter");
        sheet.layout = model;
        sheet.layout.name = sheet.productName();
        sheet.layout.paperSize = i % 2 == 0 ? 1 : 0;
        sheet.layout.labelWidth = 1000 + i % 2000;
        sheet.source = SheetSource::Catalog;
        products.push_back(sheet);
    }
    catalog.addTemplates(std::move(products));
    return catalog;
}

// One keystroke in the layout chooser's search box: the list filtered and the dialog
// painted, typing "5160" and taking it back again. It must keep up with typing: a frame.
void LayoutChooserKeystroke(benchmark::State &state)
{
    SheetCatalog catalog = chooserCatalog();
    LayoutChooser dialog(catalog);
    dialog.show();
    QApplication::processEvents();
    const QString typed[] = {QStringLiteral("5"),   QStringLiteral("51"), QStringLiteral("516"),
                             QStringLiteral("5160"), QStringLiteral("516"), QStringLiteral("51"),
                             QStringLiteral("5"),   QString()};
    std::size_t n = 0;
    for (auto _ : state) {
        dialog.searchBox()->setText(typed[n++ % std::size(typed)]);
        dialog.repaint();
    }
    BenchSupport::timeBudget(state, 16.7);
}
BENCHMARK(LayoutChooserKeystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
