// The RTF reader: any bytes either give a text or fail with a message, without deep
// recursion or unbounded tables; the text can be laid out and its pictures drawn, and what
// is read, written again, reads back to the same RTF.
#include "FuzzSupport.h"

#include <QImage>
#include <QPainter>

#include "platform/QuillaneError.h"
#include "richtext/CellPainter.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    RichText text;
    try {
        text = RtfReader::read(inputBytes(data, size));
    } catch (const QuillaneError &error) {
        FUZZ_CHECK(!error.message().isEmpty());
        return 0;
    }
    // A label about 2.5 inches wide on a 96 pixels per inch screen.
    FUZZ_CHECK(CellPainter::formattedHeight(text, 240, 96.0) >= 0);
    if (text.plainText().contains(QChar::ObjectReplacementCharacter)) {
        // Pictures are drawn from what was read, whatever it was.
        QImage image(64, 32, QImage::Format_RGB32);
        QPainter painter(&image);
        CellPainter::paint(painter, text, 0, 0, 64, 32, 24.0, CellPainter::ScreenPicture);
    }

    const QByteArray written = RtfWriter::write(text);
    RichText again;
    try {
        again = RtfReader::read(written);
    } catch (const QuillaneError &) {
        FUZZ_CHECK(!"written RTF must read again");
    }
    FUZZ_CHECK(again.plainText() == text.plainText());
    FUZZ_CHECK(RtfWriter::write(again) == written);
    return 0;
}
