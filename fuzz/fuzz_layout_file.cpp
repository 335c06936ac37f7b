// The layout file reader: any bytes either give a table of at most 50 layouts or fail
// with a message, and the table written out reads back the same.
#include "FuzzSupport.h"

#include "platform/QuillaneError.h"
#include "sheet/TLabelLayoutTable.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnsureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    TLabelLayoutTable table;
    try {
        table = ReadLayoutFile(InputBytes(data, size));
    } catch (const QuillaneError &error) {
        FUZZ_CHECK(!error.Message().isEmpty());
        return 0;
    }
    FUZZ_CHECK(table.LayoutCount() >= 0 && table.LayoutCount() <= TLabelLayoutTable::Capacity);

    const QByteArray written = WriteLayoutFile(table);
    const TLabelLayoutTable again = ReadLayoutFile(written);
    FUZZ_CHECK(again.LayoutCount() == table.LayoutCount());
    for (int number = 1; number <= table.LayoutCount(); ++number)
        FUZZ_CHECK(again.Layout(number) == table.Layout(number));
    FUZZ_CHECK(WriteLayoutFile(again) == written);
    return 0;
}
