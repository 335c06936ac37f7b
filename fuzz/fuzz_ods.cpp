// The OpenDocument spreadsheet reader: any content.xml (packed into a spreadsheet here,
// so that the fuzzer works on the XML instead of on deflated bytes) or any whole file
// (inputs starting "PK") gives a list or one QuillaneError, never a crash or a hang.
#include "AddressListChecks.h"
#include "FuzzSupport.h"
#include "ZipBuilder.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray input = inputBytes(data, size);
    const QByteArray bytes = input.startsWith("PK")
                                 ? input
                                 : zipArchive({{QStringLiteral("mimetype"),
                                                QByteArrayLiteral("application/vnd.oasis.opendocument.spreadsheet"), false},
                                               {QStringLiteral("content.xml"), input, size % 2 == 0}});
    AddressListOptions options;
    if (size % 3 == 0)
        options.sheet = QStringLiteral("Other");
    try {
        const AddressList list = AddressList::read(bytes, options);
        checkAddressList(list);
    } catch (const QuillaneError &error) {
        checkListError(error);
    }
    return 0;
}
