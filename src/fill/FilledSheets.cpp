#include "fill/FilledSheets.h"

#include <QDir>
#include <QFileInfo>

#include "fill/AddressList.h"
#include "fill/LabelFill.h"
#include "platform/Identity.h"
#include "platform/QuillaneError.h"
#include "printing/PrintGeometry.h"
#include "printing/PrintPage.h"
#include "richtext/CellPainter.h"
#include "richtext/RichText.h"

namespace {

// Addresses are checked against the label's text rectangle as a 600 dpi printer sees
// it; the print loop leaves out lines that do not fit.
constexpr int CheckDpi = 600;

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

int FilledSheets::sheetCount(int records, int firstLabel, int labelsPerPage)
{
    if (records <= 0 || labelsPerPage <= 0)
        return 0;
    const qint64 slots = qint64(firstLabel - 1) + records;
    return int((slots + labelsPerPage - 1) / labelsPerPage);
}

FilledSheets FilledSheets::fill(const LabelLayout &layout, const RichText &model, const AddressList &list,
                                int firstLabel)
{
    layout.checkFitsOnPanel();
    const int labelsPerPage = int(layout.cellCount());
    if (labelsPerPage < 1)
        throw QuillaneError(QStringLiteral("the layout \"%1\" has no labels").arg(layout.name));
    if (firstLabel < 1 || firstLabel > labelsPerPage)
        throw QuillaneError(QStringLiteral("the first label must lie within 1 to %1").arg(labelsPerPage));
    if (model.isEmpty())
        throw QuillaneError(QStringLiteral("the model label is empty; write the address with fields such as "
                                           "\u00abName\u00bb into label 1"));

    FilledSheets result;
    result.layout = layout;
    result.firstLabel = firstLabel;
    result.records = int(list.records.size());
    result.m_records = list.records;
    result.m_fill = std::make_shared<const LabelFill>(model, list.columns, layout.textRight - layout.textLeft);

    const std::vector<CellRect> rects = determinePrinterRectangles(layout, PrinterNudges{}, PrinterMetrics{});
    const CellRect &cell = rects.at(1);
    const int width = cell.right - cell.left + 1;
    const int height = cell.bottom - cell.top + 1;
    for (int r = 0; r < result.records; ++r) {
        const int line = list.recordLines.value(r);
        QList<LabelFill::Unshowable> unshowable;
        QList<LabelFill::UnfitBarcode> unfit;
        const RichText text = result.m_fill->fill(list.records[r], &unshowable, &unfit);
        for (const LabelFill::Unshowable &u : std::as_const(unshowable)) {
            result.warnings.append(QStringLiteral("line %1: %2 in column %3 cannot be shown in the font %4")
                                       .arg(line)
                                       .arg(quoted(u.characters), u.column, u.font));
        }
        for (const LabelFill::UnfitBarcode &u : std::as_const(unfit)) {
            result.warnings.append(QStringLiteral("line %1: %2: %3; the barcode is left out")
                                       .arg(line)
                                       .arg(QLatin1StringView(barcodeKindInfo(u.kind).name), u.error));
        }
        if (text.isEmpty()) {
            // A label emptied by leaving out a barcode has that barcode's warning.
            if (unfit.isEmpty()) {
                result.warnings.append(QStringLiteral("line %1: the label stays empty, every field it uses is empty")
                                           .arg(line));
            }
        } else if (CellPainter::formattedHeight(text, width, CheckDpi) > height) {
            result.warnings.append(QStringLiteral("line %1: the address is taller than the label; its last "
                                                  "lines will not print")
                                       .arg(line));
        }
    }
    return result;
}

int FilledSheets::sheetCount() const
{
    return sheetCount(records, firstLabel, labelsPerPage());
}

PageContents FilledSheets::sheetAt(int index) const
{
    const int labels = labelsPerPage();
    PageContents sheet;
    sheet.layout = layout;
    sheet.cells.resize(std::size_t(labels));
    for (int n = 0; n < labels; ++n) {
        const qint64 r = qint64(index) * labels + n - (firstLabel - 1);
        if (r >= 0 && r < records)
            sheet.cells[std::size_t(n)] = m_fill->fill(m_records[r]);
    }
    return sheet;
}

QString FilledSheets::sheetFileName(const QString &baseName, int number, int count)
{
    const int digits = std::max(3, int(QString::number(count).size()));
    return baseName + QLatin1Char('-') + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'))
           + QLatin1Char('.') + GlobalFileExtension;
}

QStringList FilledSheets::existingPageFiles(const QString &folder, const QString &baseName) const
{
    QStringList existing;
    const QDir dir(folder);
    const int count = sheetCount();
    for (int n = 1; n <= count; ++n) {
        const QString path = dir.filePath(sheetFileName(baseName, n, count));
        if (QFileInfo::exists(path))
            existing.append(path);
    }
    return existing;
}

QStringList FilledSheets::writePages(const QString &folder, const QString &baseName,
                                     const PrintProgress &progress) const
{
    if (!QDir().mkpath(folder))
        throw QuillaneError(QStringLiteral("Cannot create folder ") + folder);
    const QDir dir(folder);
    QStringList written;
    const int count = sheetCount();
    for (int n = 1; n <= count; ++n) {
        const PageContents sheet = sheetAt(n - 1);
        std::vector<const RichText *> cells;
        for (const RichText &text : sheet.cells)
            cells.push_back(&text);
        const QString path = dir.filePath(sheetFileName(baseName, n, count));
        LabelPageFile::saveBytes(path, LabelPageFile::write(sheet.layout, cells));
        written.append(path);
        if (progress && !progress(n, count))
            break;
    }
    return written;
}

PrintDocument FilledSheets::document(const PrinterNudges &nudges, int copies) const
{
    return sheetsDocument(layout, sheetCount(), [this, nudges](int index) {
        // The source keeps its sheet alive for as long as the print loop uses it.
        const auto sheet = std::make_shared<const PageContents>(sheetAt(index));
        PrintSource source;
        source.layout = sheet->layout;
        source.nudges = nudges;
        source.labelsPerPage = int(sheet->cells.size());
        for (int n = 1; n <= source.labelsPerPage && n < PrintSource::FlagCount; ++n)
            source.labelsToPrint[std::size_t(n)] = true;
        source.cellText = [sheet](int n) { return &sheet->cells[std::size_t(n - 1)]; };
        return source;
    }, copies);
}

void FilledSheets::print(QPrinter &printer, const PrinterNudges &nudges, int copies) const
{
    printDocumentOn(printer, document(nudges, copies));
}
