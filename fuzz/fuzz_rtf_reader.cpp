// The RTF reader alone, without laying the text out (fuzz_rtf_layout does that, and
// writes the text back): any bytes either give a text or fail with a message, without
// deep recursion or unbounded tables, and the text read is whole: every character's
// numbers name entries of its own tables, and every object character is a picture within
// the limits or a barcode. Several times faster than laying out, so the reader's own
// paths (destinations, code pages, pictures, fields) get most of the executions.
#include "FuzzSupport.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include "platform/QuillaneError.h"
#include "richtext/LabelBarcode.h"
#include "richtext/LabelPicture.h"
#include "richtext/RtfReader.h"

namespace {

// The reader keeps at most 4096 fonts and colours of a document's tables; the text's own
// tables start with one font and sixteen colours.
constexpr int MaxTableEntries = 4096 + 16;

void checkFragment(const RichText &text, const QTextFragment &fragment)
{
    const QTextCharFormat format = fragment.charFormat();
    const CharAttributes attributes = text.attributes(format);
    FUZZ_CHECK(attributes.fontNumber >= 0 && attributes.fontNumber < text.fontCount());
    FUZZ_CHECK(attributes.textColor >= 0 && attributes.textColor < text.colourCount());
    FUZZ_CHECK(attributes.backgroundColor >= 0 && attributes.backgroundColor < text.colourCount());
    // Half points, as RTF gives them: \fs1 is half a point.
    const qreal points = format.fontPointSize();
    FUZZ_CHECK(!format.hasProperty(QTextFormat::FontPointSize) || (points >= 0.5 && points <= 1638));
    if (!fragment.text().contains(QChar::ObjectReplacementCharacter))
        return;
    if (format.objectType() == LabelBarcodes::ObjectType) {
        FUZZ_CHECK(LabelBarcodes::fromFormat(format).has_value());
        return;
    }
    const std::optional<LabelPicture> picture = LabelPictures::fromFormat(format);
    FUZZ_CHECK(picture && picture->isValid());
    FUZZ_CHECK(picture->bytes.size() <= LabelPicture::MaxEncodedBytes);
    FUZZ_CHECK(picture->pixelSize.width() <= LabelPicture::MaxSide && picture->pixelSize.height() <= LabelPicture::MaxSide);
    FUZZ_CHECK(picture->widthTwips <= LabelPicture::MaxDisplayTwips && picture->heightTwips <= LabelPicture::MaxDisplayTwips);
}

} // namespace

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
    FUZZ_CHECK(text.fontCount() >= 1 && text.fontCount() <= MaxTableEntries);
    FUZZ_CHECK(text.colourCount() >= 16 && text.colourCount() <= MaxTableEntries);
    for (QTextBlock block = text.document().begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            checkFragment(text, it.fragment());
    }
    return 0;
}
