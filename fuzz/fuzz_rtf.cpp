// The RTF reader: any bytes either give a text or fail with a message, without deep
// recursion or unbounded tables; the text can be laid out, and what is read, written
// again, reads back to the same RTF.
#include "FuzzSupport.h"

#include "platform/QuillaneError.h"
#include "richtext/CellPainter.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    EnsureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    RichText text;
    try {
        text = RtfReader::Read(InputBytes(data, size));
    } catch (const QuillaneError &error) {
        FUZZ_CHECK(!error.Message().isEmpty());
        return 0;
    }
    // A label about 2.5 inches wide on a 96 pixels per inch screen.
    FUZZ_CHECK(CellPainter::FormattedHeight(text, 240, 96.0) >= 0);

    const QByteArray written = RtfWriter::Write(text);
    RichText again;
    try {
        again = RtfReader::Read(written);
    } catch (const QuillaneError &) {
        FUZZ_CHECK(!"written RTF must read again");
    }
    FUZZ_CHECK(again.PlainText() == text.PlainText());
    FUZZ_CHECK(RtfWriter::Write(again) == written);
    return 0;
}
