/*
 * Fills sheets of labels from an address source only when each sheet is asked for. make reads the
 * list once to count its records and learn its columns, and builds the shared LabelFill. It then
 * either checks every record at once or leaves a Warnings object that the print fills sheet by
 * sheet. sheetAt, writePages and document all fill sheets through fillSheet, which reads through a
 * cursor that moves forwards and is remade only when an earlier record is wanted, so sheets asked
 * for in order cost one pass over the source.
 */
#include "fill/FilledSheets.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <limits>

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

// Wraps text in straight double quotes for the warning lines.
QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

int FilledSheets::sheetCount(int records, int firstLabel, int labelsPerPage)
{
    // No records or no labels a page need no sheet, and this also keeps the division below off
    // zero.
    if (records <= 0 || labelsPerPage <= 0)
        return 0;
    // The slots include the labels taken before firstLabel, summed in qint64 so the sum cannot
    // overflow int. For example, 10 records from label 4 on 6-label sheets take 3 + 10 = 13 slots,
    // and (13 + 5) / 6 gives 3 sheets.
    const qint64 slots = qint64(firstLabel - 1) + records;
    return int((slots + labelsPerPage - 1) / labelsPerPage);
}

FilledSheets FilledSheets::fill(const LabelLayout &layout, const RichText &model, const AddressList &list,
                                int firstLabel)
{
    // The list is read through a source, so the same counting, checking and filling serve both
    // overloads.
    FilledSheets result = fill(layout, model, AddressSources::fromList(list), firstLabel);
    // The caller has the list's own warnings.
    result.listWarnings.clear();
    return result;
}

// What the fill of one record found that a warning names: characters its fonts lack and
// barcodes left out. The rest (an empty label, an address taller than the label) is seen
// on the filled text.
struct FilledSheets::RecordCheck
{
    // Position of the record's label among the sheet's cells, from 0, used to find its filled text
    // again.
    int cell = 0; // index into the sheet's cells
    // The list's line of the record, as the reader gave it.
    int line = 0;
    QList<LabelFill::Unshowable> unshowable;
    QList<LabelFill::UnfitBarcode> unfit;
};

struct FilledSheets::FilledSheet
{
    PageContents sheet;
    QList<RecordCheck> checks;
};

// Warnings of checked records, at most MaxWarnings and a count of the rest.
struct FilledSheets::Warnings
{
    QStringList lines;
    qint64 more = 0;
    // Sheets must be taken in index order for this to hold, because takeChecks only counts up.
    int nextSheet = 0; // checking while printing: the first sheet not checked yet

    void warn(const QString &warning)
    {
        // Beyond MaxWarnings only the count grows, so the lines stay bounded however many records
        // fail.
        if (lines.size() < MaxWarnings)
            lines.append(warning);
        else
            ++more;
    }
    // The record's text as filled, checked against the label as a 600 dpi printer lays
    // it out.
    void check(const RichText &text, const RecordCheck &record, int width, int height)
    {
        for (const LabelFill::Unshowable &u : std::as_const(record.unshowable)) {
            warn(QStringLiteral("line %1: %2 in column %3 cannot be shown in the font %4")
                     .arg(record.line)
                     .arg(quoted(u.characters), u.column, u.font));
        }
        for (const LabelFill::UnfitBarcode &u : std::as_const(record.unfit)) {
            warn(QStringLiteral("line %1: %2: %3; the barcode is left out")
                     .arg(record.line)
                     .arg(QLatin1StringView(barcodeKindInfo(u.kind).name), u.error));
        }
        // An empty label is not measured. A label that has text is formatted at CheckDpi and
        // compared, in pixels, with the label height that make measured.
        if (text.isEmpty()) {
            // A label emptied by leaving out a barcode has that barcode's warning.
            if (record.unfit.isEmpty()) {
                warn(QStringLiteral("line %1: the label stays empty, every field it uses is empty")
                         .arg(record.line));
            }
        } else if (CellPainter::formattedHeight(text, width, CheckDpi) > height) {
            warn(QStringLiteral("line %1: the address is taller than the label; its last lines will not print")
                     .arg(record.line));
        }
    }
    QStringList finished() const
    {
        QStringList all = lines;
        // The summary line appears only when warnings were dropped, with the count in the user's
        // locale.
        if (more > 0)
            all.append(QStringLiteral("... and %1 more").arg(QLocale().toString(more)));
        return all;
    }
};

FilledSheets FilledSheets::fill(const LabelLayout &layout, const RichText &model, AddressSource source,
                                int firstLabel, int fromRecord, int toRecord, Checking checking)
{
    // An empty progress is passed, so make cannot stop early and always returns a value.
    return *make(layout, model, std::move(source), firstLabel, fromRecord, toRecord, checking, {});
}

std::optional<FilledSheets> FilledSheets::fill(const LabelLayout &layout, const RichText &model,
                                               AddressSource source, int firstLabel, const PrintProgress &progress)
{
    // The whole list, from record 1 to its end, is checked now, so progress counts every record.
    return make(layout, model, std::move(source), firstLabel, 1, 0, Checking::Now, progress);
}

std::optional<FilledSheets> FilledSheets::make(const LabelLayout &layout, const RichText &model,
                                               AddressSource source, int firstLabel, int fromRecord, int toRecord,
                                               Checking checking, const PrintProgress &progress)
{
    // The layout, firstLabel and model are all checked before any of the list is read.
    layout.checkCellLimit();
    const int labelsPerPage = int(layout.cellCount());
    if (labelsPerPage < 1)
        throw QuillaneError(QStringLiteral("the layout \"%1\" has no labels").arg(layout.name));
    if (firstLabel < 1 || firstLabel > labelsPerPage)
        throw QuillaneError(QStringLiteral("the first label must lie within 1 to %1").arg(labelsPerPage));
    if (model.isEmpty())
        throw QuillaneError(QStringLiteral("the model label is empty; write the address with fields such as "
                                           "\u00abName\u00bb into label 1"));
    // Record numbers below 1 are taken as 1.
    fromRecord = std::max(fromRecord, 1);

    FilledSheets result;
    result.layout = layout;
    result.m_source = std::move(source);
    // The list's faults come before the model's: the whole list is read once first,
    // counting its records.
    std::unique_ptr<AddressListReader> reader = result.m_source();
    QStringList record;
    RecordCheck check;
    qint64 number = 0;
    // Counting pass: every record is read but only counted. The bound keeps the count plus a
    // sheet's labels within int, so listRecords and the slot sums below stay in range.
    while (reader->next(record, check.line)) {
        if (++number > std::numeric_limits<int>::max() - labelsPerPage)
            throw QuillaneError(QStringLiteral("the list holds more addresses than can be filled at once"));
    }
    // Columns, repeated columns and warnings are taken after the full pass. The reader is then
    // dropped before the source is opened again.
    const QStringList columns = reader->columns();
    const QStringList repeatedColumns = reader->repeatedColumns();
    result.listWarnings = reader->warnings();
    reader.reset();
    // The width handed to LabelFill is what widthError compares barcode widths against, read there
    // in thousandths of an inch.
    result.m_fill =
        std::make_shared<const LabelFill>(model, columns, layout.textRight - layout.textLeft, repeatedColumns);

    // The rectangles use no nudges and default printer metrics. The one at index 1 gives the label
    // size that every record is checked against, and its edges are inclusive, hence the + 1.
    const std::vector<CellRect> rects = determinePrinterRectangles(layout, PrinterNudges{}, PrinterMetrics{});
    const CellRect &cell = rects.at(1);
    result.m_checkWidth = cell.right - cell.left + 1;
    result.m_checkHeight = cell.bottom - cell.top + 1;
    // The second pass runs only when fromRecord lies within the list. Otherwise the error below is
    // thrown without reading it again.
    if (checking == Checking::Now && fromRecord <= number) {
        Warnings warnings;
        reader = result.m_source();
        // The number of records in range, given to progress as the total. For example, 100 records
        // with fromRecord 11 and toRecord 0 give 90.
        const int checks = int((toRecord > 0 ? std::min<qint64>(toRecord, number) : number) - fromRecord + 1);
        // The loop stops after toRecord when it is positive, or at the list's end. Records before
        // fromRecord are read and skipped, since a reader only goes forwards.
        for (qint64 n = 1; (toRecord <= 0 || n <= toRecord) && reader->next(record, check.line); ++n) {
            if (n < fromRecord)
                continue;
            // The one RecordCheck is reused, so what the last record found is cleared first.
            check.unshowable.clear();
            check.unfit.clear();
            const RichText text = result.m_fill->fill(record, &check.unshowable, &check.unfit);
            warnings.check(text, check, result.m_checkWidth, result.m_checkHeight);
            // A false from progress returns nullopt at once, and the warnings gathered so far are
            // dropped.
            if (progress && !progress(int(n - fromRecord + 1), checks))
                return std::nullopt;
        }
        result.warnings = warnings.finished();
        reader.reset();
    }

    result.listRecords = int(number);
    // This is thrown after counting, so the message gives the list's real length.
    if (fromRecord > result.listRecords) {
        throw QuillaneError(QStringLiteral("the list holds %1 address(es); there is no record %2")
                                .arg(QLocale().toString(result.listRecords))
                                .arg(fromRecord));
    }
    // toRecord beyond the end stops at the last record. A toRecord before fromRecord leaves zero
    // records.
    const int lastRecord = toRecord > 0 ? std::min(toRecord, result.listRecords) : result.listRecords;
    result.firstRecord = fromRecord;
    result.records = std::max(0, lastRecord - fromRecord + 1);
    // The first record's slot among all the label slots of the whole list's sheets, so that a
    // range lands on the same label and sheet as in a whole-list fill. For example, firstLabel 3,
    // fromRecord 20 and 6 labels a sheet give slot 21, which is label 4 of sheet index 3.
    const int slot = firstLabel - 1 + fromRecord - 1; // of the first record, over the whole list's sheets
    result.firstLabel = slot % labelsPerPage + 1;
    result.firstSheet = slot / labelsPerPage;
    // Counted over the whole list, so that page file numbers get the same width whatever range is
    // filled.
    result.listSheets = sheetCount(result.listRecords, firstLabel, labelsPerPage);
    // With this object set, document checks each sheet on its first print.
    if (checking == Checking::WhilePrinting)
        result.m_printChecks = std::make_shared<Warnings>();
    return result;
}

void FilledSheets::finishChecking()
{
    if (!m_printChecks)
        return;
    // Moving the pointer out ends checking during the print: the document's sheet callbacks then
    // see a null m_printChecks, and a second call returns at once.
    const std::shared_ptr<Warnings> checks = std::move(m_printChecks);
    // The sheets from nextSheet on were not printed in order, so they are filled now only to check
    // them.
    for (int index = checks->nextSheet; index < sheetCount(); ++index)
        takeChecks(*checks, fillSheet(index, true));
    warnings = checks->finished();
}

void FilledSheets::takeChecks(Warnings &checks, const FilledSheet &sheet) const
{
    // record.cell picks the filled text of that record out of the sheet's cells.
    for (const RecordCheck &record : sheet.checks)
        checks.check(sheet.sheet.cells[std::size_t(record.cell)], record, m_checkWidth, m_checkHeight);
    ++checks.nextSheet;
}

int FilledSheets::sheetCount() const
{
    // Counts the sheets of the records filled here, from their own first label.
    return sheetCount(records, firstLabel, labelsPerPage());
}

void FilledSheets::seek(qint64 index) const
{
    // A new cursor is made when there is none or when the wanted record lies behind it. Otherwise
    // reading goes on from where the last sheet stopped.
    if (!m_cursor || m_cursor->next > index) {
        m_cursor = std::make_shared<Cursor>();
        m_cursor->reader = m_source();
    }
    QStringList record;
    int line = 0;
    // Records up to the wanted one are read and dropped. A source now shorter than the count taken
    // earlier throws.
    while (m_cursor->next < index) {
        if (!m_cursor->reader->next(record, line))
            throw QuillaneError(QStringLiteral("the list has changed since it was read: it ends before record %1")
                                    .arg(index + 1));
        ++m_cursor->next;
    }
}

PageContents FilledSheets::sheetAt(int index) const
{
    return fillSheet(index, false).sheet;
}

FilledSheets::FilledSheet FilledSheets::fillSheet(int index, bool check) const
{
    const int labels = labelsPerPage();
    FilledSheet filled;
    PageContents &sheet = filled.sheet;
    sheet.layout = layout;
    sheet.cells.reserve(std::size_t(labels));
    QStringList record;
    RecordCheck found;
    for (int n = 0; n < labels; ++n) {
        // r is the record's index within this range, so labels before firstLabel on the first
        // sheet and those past the last record stay empty. For example, with firstLabel 3 and 6
        // labels, on sheet 0 n 0 gives r -2 (empty) and n 2 gives r 0.
        const qint64 r = qint64(index) * labels + n - (firstLabel - 1);
        if (r < 0 || r >= records) {
            sheet.cells.emplace_back();
            continue;
        }
        // Seeks to the record's index in the whole list. The record is then read here directly.
        seek(firstRecord - 1 + r);
        if (!m_cursor->reader->next(record, found.line))
            throw QuillaneError(QStringLiteral("the list has changed since it was read: it ends before record %1")
                                    .arg(firstRecord + r));
        // Keeps the cursor's count in step with the reader after the read above.
        ++m_cursor->next;
        // Without check, fill is given no lists, so nothing is gathered for the warnings.
        if (!check) {
            sheet.cells.push_back(m_fill->fill(record));
            continue;
        }
        // found is reused for each record and copied by append, so its lists are cleared first.
        found.cell = n;
        found.unshowable.clear();
        found.unfit.clear();
        sheet.cells.push_back(m_fill->fill(record, &found.unshowable, &found.unfit));
        filled.checks.append(found);
    }
    return filled;
}

QString FilledSheets::sheetFileName(const QString &baseName, int number, int count)
{
    // Padding is at least three digits, more when count needs them. For example, count 1500 gives
    // sheet 7 the name "<base>-0007".
    const int digits = std::max(3, int(QString::number(count).size()));
    return baseName + QLatin1Char('-') + QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'))
           + QLatin1Char('.') + PageFileExtension;
}

QStringList FilledSheets::existingPageFiles(const QString &folder, const QString &baseName) const
{
    QStringList existing;
    const QDir dir(folder);
    for (int n = 1; n <= sheetCount(); ++n) {
        // Files are numbered from firstSheet + 1, so a range's files carry their sheet numbers in
        // the whole list and do not overwrite another range's files.
        const QString path = dir.filePath(sheetFileName(baseName, firstSheet + n, listSheets));
        if (QFileInfo::exists(path))
            existing.append(path);
    }
    return existing;
}

QStringList FilledSheets::writePages(const QString &folder, const QString &baseName,
                                     const PrintProgress &progress) const
{
    // mkpath also succeeds when the folder exists already.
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
        const QString path = dir.filePath(sheetFileName(baseName, firstSheet + n, listSheets));
        LabelPageFile::saveBytes(path, LabelPageFile::write(sheet.layout, cells));
        // The path is listed before progress is told, so a cancel still returns the file just
        // written.
        written.append(path);
        // A cancel stops only after the current file is written whole.
        if (progress && !progress(n, count))
            break;
    }
    return written;
}

PrintDocument FilledSheets::document(const PrinterNudges &nudges, int copies) const
{
    return document(nudges, copies, 0, sheetCount());
}

PrintDocument FilledSheets::document(const PrinterNudges &nudges, int copies, int first, int count) const
{
    // The callback captures this, which is why the object must outlive the document. Each sheet is
    // filled when the print loop asks for its index.
    return sheetsDocument(layout, count, [this, nudges, first](int index) {
        const int sheetIndex = first + index;
        // A sheet is checked only when its index equals nextSheet. Copies, repeats and sheets that
        // come out of order are therefore not checked twice, and finishChecking covers any sheets
        // left.
        const bool check = m_printChecks && m_printChecks->nextSheet == sheetIndex;
        FilledSheet filled = fillSheet(sheetIndex, check);
        if (check)
            takeChecks(*m_printChecks, filled);
        // The source keeps its sheet alive for as long as the print loop uses it.
        const auto sheet = std::make_shared<const PageContents>(std::move(filled.sheet));
        PrintSource source;
        source.layout = sheet->layout;
        source.nudges = nudges;
        source.labelsPerPage = int(sheet->cells.size());
        // Every label of the sheet is marked for printing; the flags are indexed from 1, within
        // FlagCount.
        for (int n = 1; n <= source.labelsPerPage && n < PrintSource::FlagCount; ++n)
            source.labelsToPrint[std::size_t(n)] = true;
        // The print loop numbers labels from 1, and the cells are indexed from 0.
        source.cellText = [sheet](int n) { return &sheet->cells[std::size_t(n - 1)]; };
        return source;
    }, copies);
}

void FilledSheets::print(QPrinter &printer, const PrinterNudges &nudges, int copies) const
{
    // The print's outcome is not returned.
    printDocumentOn(printer, document(nudges, copies));
}
