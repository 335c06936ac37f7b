// The label page file reader (and the filer reader beneath it): any bytes either give a
// page or fail with a message, and a page that was read can be saved and read back to
// the same bytes, so opening and saving a file never loses what it held.
#include "FuzzSupport.h"

#include "platform/QuillaneError.h"
#include "page/LabelPageFile.h"

namespace {

QByteArray save(const PageContents &page)
{
    std::vector<const RichText *> cells;
    for (const RichText &cell : page.cells)
        cells.push_back(&cell);
    return LabelPageFile::write(page.layout, cells);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    PageContents page;
    try {
        page = LabelPageFile::read(inputBytes(data, size));
    } catch (const QuillaneError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
        return 0;
    }
    FUZZ_CHECK(page.layout.withinCellLimit());
    FUZZ_CHECK(qint64(page.cells.size()) == page.layout.cellCount());

    const QByteArray saved = save(page);
    PageContents reopened;
    try {
        reopened = LabelPageFile::read(saved);
    } catch (const QuillaneError &) {
        FUZZ_CHECK(!"a saved page must open again");
    }
    FUZZ_CHECK(reopened.layout == page.layout);
    FUZZ_CHECK(save(reopened) == saved);
    return 0;
}
