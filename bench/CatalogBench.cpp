#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "catalog/SheetCatalog.h"
#include "sheet/LayoutTable.h"

namespace {

// Start-up's catalog: the template files compiled into the program, decompressed, parsed
// and merged, without the system and user folders.
void LoadShippedCatalog(benchmark::State &state)
{
    const LayoutTable table;
    std::size_t sheets = 0;
    std::size_t products = 0;
    std::size_t skipped = 0;
    for (auto _ : state) {
        const SheetCatalog catalog = SheetCatalog::load(table, CatalogFolders{});
        sheets = catalog.sheets().size();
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
