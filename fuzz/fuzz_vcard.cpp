// The vCard reader: any bytes give a list or one QuillaneError, never a crash or a hang.
// Which kind of address is asked for never changes which contacts are kept.
#include "AddressListChecks.h"
#include "FuzzSupport.h"

#include "fill/VCardReader.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = inputBytes(data, size);
    try {
        const AddressList list = VCardReader::read(bytes, ContactAddress::Preferred);
        checkAddressList(list);
        FUZZ_CHECK(list.columns == VCardReader::columnNames());
        FUZZ_CHECK(list.format == AddressList::Format::VCard);
        const AddressList work = VCardReader::read(bytes, ContactAddress::Work);
        FUZZ_CHECK(work.recordLines == list.recordLines);
        FUZZ_CHECK(work.warnings == list.warnings);
        for (const QStringList &record : list.records) {
            bool address = false;
            for (qsizetype k = 8; k < record.size(); ++k)
                address = address || !record[k].isEmpty();
            FUZZ_CHECK(address);
        }
    } catch (const QuillaneError &error) {
        checkListError(error);
    }
    return 0;
}
