#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include "platform/PrinterNudges.h"
#include "printing/PrintPage.h"
#include "page/LabelPageFile.h"
#include "page/LabelLayout.h"

#include "fill/AddressListReader.h"

class LabelFill;
class QPrinter;
class RichText;

// The sheets an address list fills from a model label: record 1 on label firstLabel of
// the first sheet (the labels before it are taken already and stay empty), the next
// records on the labels after it, row by row, on as many sheets as they need.
//
// A sheet is filled when it is asked for, its records read from the list's source then,
// so a long list never holds more than one sheet of records and formatted labels at a
// time, whatever its length.
//
// A range of the list's records fills the sheets those records take when the whole list
// is filled: the sheets of several ranges put together are the sheets of the whole list.
class FilledSheets
{
public:
    static constexpr int MaxWarnings = 1000;

    LabelLayout layout;
    int records = 0;      // filled here
    int firstLabel = 1;   // of the first record filled here, on the first sheet
    // The whole list: its records, its sheets from the first label asked for, and where
    // the sheets filled here begin among them (from 0).
    int listRecords = 0;
    int firstRecord = 1;  // the list's number (from 1) of the first record filled here
    int listSheets = 0;
    int firstSheet = 0;
    // One line each, naming the line of the list: characters a label's font cannot
    // show, barcodes whose data do not fit their kind (zint's words; the barcode is left
    // out), addresses taller than the label, records whose label stays empty. At most
    // MaxWarnings, then one line "... and N more".
    QStringList warnings;
    // What the list's reader left out (AddressList::warnings).
    QStringList listWarnings;

    // Sheets needed for records starting at firstLabel on sheets of labelsPerPage.
    static int sheetCount(int records, int firstLabel, int labelsPerPage);

    // Checks every record and gathers the warnings. Throws QuillaneError when the layout
    // holds no label or more than a page can, when firstLabel lies outside the sheet,
    // when the model is empty, and LabelFill's errors (a field naming no column, a model
    // without fields).
    static FilledSheets fill(const LabelLayout &layout, const RichText &model, const AddressList &list,
                             int firstLabel);
    // The records fromRecord to toRecord (numbered from 1; toRecord 0 or beyond the end:
    // to the end) of the list, record 1 on firstLabel of the first of the whole list's
    // sheets. The checking pass reads the whole list once, to count it. Throws, besides the
    // errors above and the source's, when the list ends before fromRecord.
    //
    // Checking::WhilePrinting leaves the check to the print: fill only counts the records,
    // the first print of each sheet checks its records as it fills them, and
    // finishChecking checks those not printed and gives the warnings.
    enum class Checking { Now, WhilePrinting };
    static FilledSheets fill(const LabelLayout &layout, const RichText &model, AddressSource source,
                             int firstLabel, int fromRecord = 1, int toRecord = 0, Checking checking = Checking::Now);
    // fill with every record checked now, progress told (records checked, records) after
    // each record; a false from progress stops the check: nothing is filled (nullopt).
    static std::optional<FilledSheets> fill(const LabelLayout &layout, const RichText &model, AddressSource source,
                                            int firstLabel, const PrintProgress &progress);
    // With Checking::WhilePrinting: checks the sheets not printed yet and sets warnings.
    // Does nothing otherwise.
    void finishChecking();

    int sheetCount() const;
    int labelsPerPage() const { return int(layout.cellCount()); }
    // Sheet index (from 0) with its records filled in, the other labels empty.
    PageContents sheetAt(int index) const;

    // "<base>-001.QLN": numbered from 1 with at least three digits, more when count
    // needs them.
    static QString sheetFileName(const QString &baseName, int number, int count);
    // The files writePages would write that exist already.
    QStringList existingPageFiles(const QString &folder, const QString &baseName) const;
    // One label page file per sheet in the folder (made when missing), each written
    // through a temporary file so an old file of that name survives a failure. Returns
    // the paths written; throws "Cannot create folder <path>" and the page file's
    // "Cannot create file <path>". progress is told after each file; a cancel stops
    // there, the files written so far kept (each is whole).
    QStringList writePages(const QString &folder, const QString &baseName, const PrintProgress &progress = {}) const;

    // Every sheet on the layout's paper with these nudges, the whole set copies times, as
    // a print document of the print loop; each sheet is filled when its turn comes. The
    // document uses this object, which must outlive it.
    PrintDocument document(const PrinterNudges &nudges, int copies) const;
    // The same for count sheets from sheet index first. Each sheet is filled on the thread
    // that prints it, just before it is drawn.
    PrintDocument document(const PrinterNudges &nudges, int copies, int first, int count) const;
    // Prints document(nudges, copies).
    void print(QPrinter &printer, const PrinterNudges &nudges, int copies) const;

private:
    // Reads the records of the sheets forwards; made again when a sheet before is asked for.
    struct Cursor
    {
        std::unique_ptr<AddressListReader> reader;
        qint64 next = 0; // the list's index (from 0) of the record next() gives
    };
    void seek(qint64 index) const;
    static std::optional<FilledSheets> make(const LabelLayout &layout, const RichText &model, AddressSource source,
                                            int firstLabel, int fromRecord, int toRecord, Checking checking,
                                            const PrintProgress &progress);
    struct RecordCheck;
    struct FilledSheet;
    struct Warnings;
    // Sheet index with its records filled; with check, what their fill found for the
    // warnings.
    FilledSheet fillSheet(int index, bool check) const;
    // The warnings of a sheet filled with check; the next sheet to check follows it.
    void takeChecks(Warnings &checks, const FilledSheet &sheet) const;

    std::shared_ptr<const LabelFill> m_fill;
    AddressSource m_source;
    mutable std::shared_ptr<Cursor> m_cursor;
    int m_checkWidth = 0;  // of a label's text at 600 dpi, in pixels
    int m_checkHeight = 0;
    std::shared_ptr<Warnings> m_printChecks; // Checking::WhilePrinting until finished
};
