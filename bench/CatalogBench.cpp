/*
 * Times the layout chooser's sheet search and the loading of the shipped catalog. A 2,000-sheet
 * catalog is built once in memory and shared. One benchmark searches a prebuilt index for several
 * typed strings, another builds the index, and a third loads the catalog compiled into the
 * program. Each stores its time budget for the BudgetReporter summary, and the first and third
 * also record counts as counters.
 */
#include <benchmark/benchmark.h>

#include <QStringList>

#include "BenchSupport.h"
#include "catalog/SheetCatalog.h"
#include "catalog/SheetSearch.h"
#include "page/LayoutTable.h"

namespace {

// 2,000 sheets shaped like the template catalog's: a few dozen brands, numeric and
// lettered parts, up to 30 equivalents, descriptions and categories, Letter, A4 and other
// paper, label sizes spread over the usual range.
const SheetCatalog &largeCatalog()
{
    // Built on the first call and then shared, so the search benchmarks build the catalog before
    // their timed loop.
    static const SheetCatalog catalog = [] {
        const QStringList brands = {QStringLiteral("Avery"), QStringLiteral("Herma"), QStringLiteral("Hisago"),
                                    QStringLiteral("Online Labels"), QStringLiteral("Rayfilm"), QStringLiteral("Endisch"),
                                    QStringLiteral("Zweckform"), QStringLiteral("Worldlabel"), QStringLiteral("Geha")};
        const QStringList descriptions = {QStringLiteral("Address Labels"), QStringLiteral("Shipping Labels"),
                                          QStringLiteral("Round Labels"), QStringLiteral("Business Cards"),
                                          QStringLiteral("Name Badge Labels"), QStringLiteral("File Folder Labels")};
        std::vector<SheetTemplate> sheets;
        for (int i = 0; i < 2000; ++i) {
            SheetTemplate sheet;
            // Brands repeat every 9 sheets and descriptions every 6.
            sheet.brand = brands[i % brands.size()];
            // Every third part has an L prefix: i = 0 gives "L4000" and i = 1 gives "4007".
            sheet.part = (i % 3 == 0 ? QStringLiteral("L%1") : QStringLiteral("%1")).arg(4000 + i * 7);
            // A sheet gets i % 31 equivalents, from 0 to 30; i = 40 gets 9.
            for (int e = 0; e < (i % 31); ++e)
                sheet.equivalents.append(QString::number(10000 + i * 31 + e));
            sheet.description = descriptions[i % descriptions.size()];
            sheet.categories = {QStringLiteral("label"), QStringLiteral("rectangle-label"), QStringLiteral("mail")};
            // Widths spread over 500 to 7999 and heights over 300 to 5299 by stepping with 37 and
            // 53.
            sheet.layout.labelWidth = 500 + (i * 37) % 7500;
            sheet.layout.labelHeight = 300 + (i * 53) % 5000;
            // paperSize is 4 when i % 5 is 4, otherwise i % 2: i = 9 gives 4, and i = 3 gives 1.
            sheet.layout.paperSize = i % 5 == 4 ? 4 : i % 2;
            sheet.layout.name = sheet.productName();
            sheet.source = SheetSource::System;
            sheets.push_back(sheet);
        }
        SheetCatalog built;
        built.addTemplates(sheets);
        return built;
    }();
    return catalog;
}

// One keystroke's filtering in the layout chooser: what the user typed so far, matched
// against every sheet. Must stay well under a frame.
void SearchSheets(benchmark::State &state, const char *typed)
{
    // The index is built outside the loop, so only the search is timed.
    const SheetSearchIndex index(largeCatalog());
    const QString text = QString::fromUtf8(typed);
    std::size_t found = 0;
    for (auto _ : state) {
        // found keeps the last iteration's count for the counter after the loop.
        found = index.search(text, PaperFilter::Any).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
    BenchSupport::timeBudget(state, 16.0);
}
// The empty string is the query before anything is typed.
BENCHMARK_CAPTURE(SearchSheets, everything, "")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SearchSheets, part, "5160")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SearchSheets, brand_and_part, "avery 10311")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SearchSheets, word, "address")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SearchSheets, inch_size, "2-5/8")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SearchSheets, millimetre_pair, "63.5 x 38.1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(SearchSheets, no_match, "zzzz qqqq")->Unit(benchmark::kMillisecond)->UseRealTime();

// Building the index, once when the chooser opens.
void BuildSheetSearchIndex(benchmark::State &state)
{
    for (auto _ : state) {
        // The index is built and destroyed on each iteration. If this benchmark runs without the
        // search benchmarks before it, its first iteration also builds the shared catalog.
        const SheetSearchIndex index(largeCatalog());
        benchmark::DoNotOptimize(&index);
    }
    BenchSupport::timeBudget(state, 50.0);
}
BENCHMARK(BuildSheetSearchIndex)->Unit(benchmark::kMillisecond)->UseRealTime();

// Start-up's catalog: the template files compiled into the program, decompressed, parsed
// and merged, without the system and user folders.
void LoadShippedCatalog(benchmark::State &state)
{
    const LayoutTable table;
    std::size_t sheets = 0;
    std::size_t products = 0;
    std::size_t skipped = 0;
    for (auto _ : state) {
        // Empty CatalogFolders means no folders are read beyond the compiled-in files.
        const SheetCatalog catalog = SheetCatalog::load(table, CatalogFolders{});
        sheets = catalog.sheets().size();
        // Products count each sheet plus its equivalents: two sheets with 3 and 0 equivalents give
        // 5.
        products = sheets;
        for (const SheetTemplate &sheet : catalog.sheets())
            products += std::size_t(sheet.equivalents.size());
        skipped = catalog.skipped().size();
        benchmark::DoNotOptimize(products);
    }
    state.counters["sheets"] = double(sheets);
    state.counters["products"] = double(products);
    state.counters["skipped"] = double(skipped);
    BenchSupport::timeBudget(state, 100.0);
}
BENCHMARK(LoadShippedCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
