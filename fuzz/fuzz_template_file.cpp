// The label template reader: any bytes either give sheets whose layout records a page can
// hold, and skipped templates with their reasons, or fail with a message naming the file
// and the line.
#include "FuzzSupport.h"

#include "catalog/TemplateReader.h"
#include "platform/QuillaneError.h"

namespace {

// Tells whether a sheet that was read is one a page can hold.
bool validRecord(const SheetTemplate &sheet)
{
    const LabelLayout &l = sheet.layout;
    const std::int32_t lengths[] = {l.labelWidth, l.labelHeight, l.horizontalPitch, l.verticalPitch,
                                    l.leftMargin, l.topMargin, l.pageWidth, l.pageHeight,
                                    l.cornerRadius, l.columnGap, l.rowGap};
    // Every length must lie in 0..2,000,000 before the other tests compare them, so no negative or
    // huge value reaches them.
    for (const std::int32_t length : lengths) {
        if (length < 0 || length > 2'000'000)
            return false;
    }
    // The layout's name must be the brand, one space, then the part: brand "X" and part "12" give
    // "X 12". The text area must sit inside the label with positive width and height, the shape
    // must be a rectangle or an ellipse, and the paper code must match the page size.
    return !sheet.brand.isEmpty() && !sheet.part.isEmpty() && l.name == sheet.brand + QLatin1Char(' ') + sheet.part
        && l.numberAcross >= 1 && l.numberDown >= 1 && l.withinCellLimit() && l.labelWidth > 0 && l.labelHeight > 0
        && l.pageWidth > 0 && l.pageHeight > 0 && 0 <= l.textLeft && l.textLeft < l.textRight
        && l.textRight <= l.labelWidth && 0 <= l.textTop && l.textTop < l.textBottom && l.textBottom <= l.labelHeight
        && (l.shape == LabelLayout::ShapeRectangle || l.shape == LabelLayout::ShapeEllipse)
        && l.paperSize == paperCodeFor(l.pageWidth, l.pageHeight) && !sheet.paperId.isEmpty();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    ensureGuiApplication();
    PaperSizes::builtIn();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = inputBytes(data, size);
    // Only the first 80 bytes, taken as UTF-8, go to the length parser. Any length it accepts must
    // lie in 0..1,000,000.
    const std::optional<std::int32_t> length = parseTemplateLength(QString::fromUtf8(bytes.left(80)));
    FUZZ_CHECK(!length || (*length >= 0 && *length <= 1'000'000));

    TemplateFileContents contents;
    try {
        contents = readTemplateFile(bytes, PaperSizes::builtIn(), SheetSource::User, QStringLiteral("fuzz.xml"));
    } catch (const QuillaneError &error) {
        // Every failure must begin with the file name given to the reader and "line ", so the
        // message points at where reading stopped.
        FUZZ_CHECK(error.message().startsWith(QStringLiteral("fuzz.xml: line ")));
        return 0;
    }
    for (const SheetTemplate &sheet : contents.templates) {
        FUZZ_CHECK(validRecord(sheet));
        // Each sheet kept must carry the file name and the User source that the reader was given.
        FUZZ_CHECK(sheet.origin == QStringLiteral("fuzz.xml") && sheet.source == SheetSource::User);
    }
    for (const SkippedTemplate &skipped : contents.skipped)
        FUZZ_CHECK(!skipped.reason.isEmpty() && skipped.origin == QStringLiteral("fuzz.xml"));
    return 0;
}
