/*
 * Times four operations on one five-line address label: copying its RichText, writing it to RTF,
 * reading that RTF back, and painting it into a cell image. Each benchmark builds the label once
 * with FiveLineLabel before its timed loop. Copy, write and read time only that one call per
 * iteration. The paint benchmark also times a copy and the image fill.
 */
#include <benchmark/benchmark.h>

#include <QImage>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>

#include "richtext/CellPainter.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

namespace {

// A typical five-line address label with a bold name and a centred last line.
RichText FiveLineLabel()
{
    RichText text;
    QTextCursor cursor(&text.Document());
    cursor.insertText(QStringLiteral("Mr. Jonathan Appleseed"), text.CharFormat(CharAttributes{0, 0, 0, 1, 12}));
    const QTextCharFormat body = text.CharFormat(CharAttributes{});
    for (const char *line : {"Appleseed Orchards Ltd.", "1234 Long Boulevard, Suite 56", "Springfield, IL 62704"}) {
        cursor.insertBlock(QTextBlockFormat(), body);
        cursor.insertText(QString::fromLatin1(line), body);
    }
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred, body);
    // The last line's font number comes from FontNumberForName, so the label holds a second font
    // besides the body's.
    cursor.insertText(QStringLiteral("UNITED STATES"), text.CharFormat(CharAttributes{text.FontNumberForName(QStringLiteral("Courier New")), 4, 0, 0, 9}));
    return text;
}

void CopyRichText(benchmark::State &state)
{
    // Built outside the loop, so the label's construction is not in the timing.
    const RichText source = FiveLineLabel();
    for (auto _ : state) {
        RichText copy(source);
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(CopyRichText);

void WriteRtf(benchmark::State &state)
{
    const RichText text = FiveLineLabel();
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfWriter::Write(text));
}
BENCHMARK(WriteRtf);

void ReadRtf(benchmark::State &state)
{
    // The RTF is written once before the loop, so only RtfReader::Read is timed.
    const QByteArray rtf = RtfWriter::Write(FiveLineLabel()) + QByteArray(4, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(RtfReader::Read(rtf));
}
BENCHMARK(ReadRtf);

// Painting one cell picture as the page panel does: copy into the painter, then paint.
void PaintFiveLineLabel(benchmark::State &state)
{
    const RichText source = FiveLineLabel();
    QImage cell(252, 96, QImage::Format_RGB32);
    for (auto _ : state) {
        // The copy sits inside the loop, so each iteration times the copy, the white fill and the
        // paint together.
        const RichText painter(source);
        cell.fill(Qt::white);
        QPainter canvas(&cell);
        benchmark::DoNotOptimize(CellPainter::Paint(canvas, painter, 0, 0, 252, 96 + 15, 96, CellPainter::ScreenPicture));
    }
}
BENCHMARK(PaintFiveLineLabel);

} // namespace
