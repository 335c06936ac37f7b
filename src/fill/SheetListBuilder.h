#pragma once

#include <QList>
#include <QString>

#include "fill/AddressList.h"

// Turns the cells of one sheet, as a spreadsheet reader meets them row by row, into an
// address list: the first row with any value is the header, each of its cells with a
// name a column (cells without a name are left out, with their column, and so are the
// columns of a name the header gives more than once, named in repeatedColumns); every
// later row with a value under a named column is a record, numbered by its row. Values
// and names lose their surrounding blanks.
//
// Spreadsheets say "this cell (row) again N times" in one element, so the builder is
// bounded however the file was made: columns past MaxColumns and rows past MaxRows are
// the sheet's end (a value past the last row is an error), empty cells and rows are
// counted, never stored, and the records may hold at most MaxCells cells in all.
class SheetListBuilder
{
public:
    static constexpr qint64 MaxColumns = 16384;
    static constexpr qint64 MaxRows = 1048576;
    static constexpr qint64 MaxCells = qint64(1) << 25;

    explicit SheetListBuilder(AddressList::Format format);

    // Starts the row of this number (from 1, larger than the last row's).
    void startRow(qint64 row);
    // A cell of the current row at column (from 0), repeated over the next columns.
    void addCell(qint64 column, const QString &text, qint64 repeated = 1);
    // Ends the current row, which stands repeated times.
    void endRow(qint64 repeated = 1);
    // The list; throws when the sheet holds no header or no record. sheetName names the
    // sheet in those messages.
    AddressList finish(const QString &sheetName);

private:
    void takeHeader();

    AddressList m_list;
    qint64 m_row = 0;
    qint64 m_headerRow = 0;
    bool m_haveHeader = false;
    QList<std::pair<qint64, QString>> m_headerCells; // the cells with text until the header is found
    QList<qint64> m_namedColumns;                    // the sheet columns of the list's columns, in order
    QStringList m_record;                            // made at the row's first value
};
