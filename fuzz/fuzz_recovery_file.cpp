// The recovery copy's trailer: any bytes give a trailer and the page part it describes, or
// nothing, never a crash; what was read writes back to a copy that reads the same; and a
// page part the trailer vouches for reads as a page or fails with a message, as any page
// file does.
#include "FuzzSupport.h"

#include "platform/QuillaneError.h"
#include "page/LabelPageFile.h"
#include "page/RecoveryFile.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = inputBytes(data, size);
    const std::optional<RecoveryFile::Parts> parts = RecoveryFile::read(bytes);
    if (!parts)
        return 0;
    FUZZ_CHECK(parts->info.written.isValid());
    FUZZ_CHECK(RecoveryFile::isSessionName(parts->info.session));
    FUZZ_CHECK(bytes.startsWith(parts->page));

    const QByteArray rewritten = RecoveryFile::write(parts->page, parts->info);
    const std::optional<RecoveryFile::Parts> reread = RecoveryFile::read(rewritten);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(reread->info == parts->info);
    FUZZ_CHECK(reread->page == parts->page);

    try {
        const PageContents page = LabelPageFile::read(parts->page);
        FUZZ_CHECK(qint64(page.cells.size()) == page.layout.cellCount());
    } catch (const QuillaneError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
    }
    return 0;
}
