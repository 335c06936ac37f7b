// The layout file reader: any bytes either give a table of at most 50 layouts or fail
// with a message, and the table written out reads back the same.
#include "FuzzSupport.h"

#include "platform/QuillaneError.h"
#include "page/LayoutTable.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    LayoutTable table;
    try {
        table = readLayoutFile(inputBytes(data, size));
    } catch (const QuillaneError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
        return 0;
    }
    FUZZ_CHECK(table.layoutCount() >= 0 && table.layoutCount() <= LayoutTable::Capacity);

    const QByteArray written = writeLayoutFile(table);
    const LayoutTable again = readLayoutFile(written);
    FUZZ_CHECK(again.layoutCount() == table.layoutCount());
    for (int number = 1; number <= table.layoutCount(); ++number)
        FUZZ_CHECK(again.layout(number) == table.layout(number));
    FUZZ_CHECK(writeLayoutFile(again) == written);
    return 0;
}
