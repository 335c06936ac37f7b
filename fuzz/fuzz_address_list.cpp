// The address list reader: any bytes give a list or one QuillaneError, never a crash or a
// hang; a list it returns is whole (every record as long as the header, a line for each,
// no column named by a name the header repeats).
#include "FuzzSupport.h"

#include "fill/AddressList.h"
#include "platform/QuillaneError.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = inputBytes(data, size);
    try {
        const AddressList list = AddressList::read(bytes);
        FUZZ_CHECK(!list.columns.isEmpty());
        FUZZ_CHECK(!list.records.isEmpty());
        FUZZ_CHECK(list.recordLines.size() == list.records.size());
        int previousLine = 0;
        for (qsizetype i = 0; i < list.records.size(); ++i) {
            FUZZ_CHECK(list.records[i].size() == list.columns.size());
            FUZZ_CHECK(list.recordLines[i] > previousLine);
            previousLine = list.recordLines[i];
        }
        for (const QString &name : list.repeatedColumns)
            FUZZ_CHECK(!name.isEmpty() && !list.columns.contains(name, Qt::CaseInsensitive));
    } catch (const QuillaneError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
        FUZZ_CHECK(!error.message().contains(QLatin1Char('\n')));
    }
    return 0;
}
