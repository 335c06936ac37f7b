#include <benchmark/benchmark.h>

#include "BenchSupport.h"
#include "catalog/SheetCatalog.h"
#include "sheet/LayoutTable.h"

namespace {

// Start-up's catalog: the template files compiled into the program, decompressed, parsed
// and merged (about 1,400 products), without the system and user folders.
void LoadShippedCatalog(benchmark::State &state)
{
    const LayoutTable table;
    std::size_t sheets = 0;
    for (auto _ : state) {
        const SheetCatalog catalog = SheetCatalog::load(table, CatalogFolders{});
        sheets = catalog.sheets().size();
        benchmark::DoNotOptimize(sheets);
    }
    state.counters["sheets"] = double(sheets);
    BenchSupport::timeBudget(state, 100.0);
}
BENCHMARK(LoadShippedCatalog)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
