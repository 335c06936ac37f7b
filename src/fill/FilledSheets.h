#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "platform/PrinterNudges.h"
#include "printing/PrintPage.h"
#include "sheet/LabelPageFile.h"
#include "sheet/LabelLayout.h"

class LabelFill;
class QPrinter;
class RichText;
struct AddressList;

// The sheets an address list fills from a model label: record 1 on label firstLabel of
// the first sheet (the labels before it are taken already and stay empty), the next
// records on the labels after it, row by row, on as many sheets as they need.
//
// A sheet is filled when it is asked for, so a long list never holds more than one
// sheet of formatted labels at a time.
class FilledSheets
{
public:
    LabelLayout layout;
    int records = 0;
    int firstLabel = 1;
    // One line each, naming the line of the list: characters a label's font cannot
    // show, barcodes whose data do not fit their kind (zint's words; the barcode is left
    // out), addresses taller than the label, records whose label stays empty.
    QStringList warnings;

    // Sheets needed for records starting at firstLabel on sheets of labelsPerPage.
    static int sheetCount(int records, int firstLabel, int labelsPerPage);

    // Checks every record and gathers the warnings. Throws QuillaneError when the layout
    // holds no label or more than a page can, when firstLabel lies outside the sheet,
    // when the model is empty, and LabelFill's errors (a field naming no column, a model
    // without fields).
    static FilledSheets fill(const LabelLayout &layout, const RichText &model, const AddressList &list,
                             int firstLabel);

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
    // Prints document(nudges, copies).
    void print(QPrinter &printer, const PrinterNudges &nudges, int copies) const;

private:
    std::shared_ptr<const LabelFill> m_fill;
    QList<QStringList> m_records;
};
