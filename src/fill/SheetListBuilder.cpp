/*
 * Builds an address list from rows handed over in sheet order: for each row the reader calls
 * startRow, then addCell for its cells, then endRow with the row's repeat count, and at the end
 * finish. The first row with any non-blank cell is the header, whose cells takeHeader turns into
 * columns at its endRow. Each later row fills a record indexed like those columns; cells under no
 * named column are dropped, and a row with no kept value adds no record.
 */
#include "fill/SheetListBuilder.h"

#include <QHash>

#include <algorithm>

#include "platform/QuillaneError.h"

SheetListBuilder::SheetListBuilder(AddressList::Format format)
{
    m_list.format = format;
}

void SheetListBuilder::startRow(qint64 row)
{
    m_row = row;
    m_record.clear();
}

void SheetListBuilder::addCell(qint64 column, const QString &text, qint64 repeated)
{
    // Cells with a bad column or count, or holding only blanks, are ignored, so a blank row
    // neither becomes the header nor adds a record.
    if (column < 0 || column >= MaxColumns || repeated < 1)
        return;
    const QString value = text.trimmed();
    if (value.isEmpty())
        return;
    // end is the column after the cell's last repetition, cut to MaxColumns: column 2 repeated 3
    // times covers columns 2, 3 and 4, so end is 5.
    const qint64 end = std::min(MaxColumns, column + std::min(repeated, MaxColumns));
    if (!m_haveHeader) {
        for (qint64 c = column; c < end; ++c)
            m_headerCells.append({c, value});
        return;
    }
    // Only the named columns are visited: a cell repeated over thousands of columns
    // costs no more than the header is wide.
    auto it = std::lower_bound(m_namedColumns.cbegin(), m_namedColumns.cend(), column);
    for (; it != m_namedColumns.cend() && *it < end; ++it) {
        // The record is made only at the row's first kept value, so an empty m_record means the
        // row holds nothing under a named column.
        if (m_record.isEmpty())
            m_record = QStringList(m_list.columns.size());
        m_record[it - m_namedColumns.cbegin()] = value;
    }
}

void SheetListBuilder::takeHeader()
{
    // stable_sort keeps the order of addition among cells of one column, so the later cell wins
    // below.
    std::stable_sort(m_headerCells.begin(), m_headerCells.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    // A column met twice in one row (a damaged file) keeps its last name.
    QList<std::pair<qint64, QString>> named;
    for (const auto &[column, name] : std::as_const(m_headerCells)) {
        if (!named.isEmpty() && named.back().first == column)
            named.back().second = name;
        else
            named.append({column, name});
    }
    m_headerCells.clear();
    // A name given to several columns names none of them: they are left out.
    QHash<QString, int> uses;
    // Names are counted case-folded: "Name" and "NAME" in two columns count 2, both columns are
    // left out, and repeatedColumns gets the name once.
    for (const auto &cell : std::as_const(named))
        ++uses[cell.second.toCaseFolded()];
    for (const auto &[column, name] : std::as_const(named)) {
        if (uses.value(name.toCaseFolded()) > 1) {
            if (!m_list.repeatedColumns.contains(name, Qt::CaseInsensitive))
                m_list.repeatedColumns.append(name);
            continue;
        }
        m_namedColumns.append(column);
        m_list.columns.append(name);
    }
    m_headerRow = m_row;
    m_haveHeader = true;
}

void SheetListBuilder::endRow(qint64 repeated)
{
    if (!m_haveHeader) {
        if (!m_headerCells.isEmpty()) {
            if (m_row > MaxRows)
                fail(QStringLiteral("the sheet goes on past row %1, the last a spreadsheet has").arg(MaxRows));
            takeHeader(); // its repetitions would be copies of the names: they are no addresses
        }
        return;
    }
    if (m_record.isEmpty())
        return;
    // Written as a difference so no sum can overflow: row 10 repeated 5 times fills rows 10 to 14
    // and passes while MaxRows is at least 14.
    repeated = std::max<qint64>(1, repeated);
    if (m_row > MaxRows || repeated > MaxRows - m_row + 1)
        fail(QStringLiteral("the sheet goes on past row %1, the last a spreadsheet has").arg(MaxRows));
    const qint64 width = std::max<qint64>(1, m_list.columns.size());
    // width is at least 1, so a list is still bounded by its number of records.
    if ((m_list.records.size() + repeated) * width > MaxCells) {
        fail(QStringLiteral("row %1: the sheet holds more than %2 cells of addresses (rows times named columns), "
                            "more than a list may hold")
                 .arg(m_row)
                 .arg(MaxCells));
    }
    for (qint64 i = 0; i < repeated; ++i) {
        m_list.records.append(m_record); // copies share their values
        m_list.recordLines.append(int(m_row + i));
    }
    m_record.clear();
}

AddressList SheetListBuilder::finish(const QString &sheetName)
{
    // A sheet without a header fails first, then one whose header names were all repeated, then
    // one with no record.
    if (!m_haveHeader)
        fail(QStringLiteral("the sheet \"%1\" is empty").arg(AddressList::oneLine(sheetName)));
    if (m_list.columns.isEmpty()) {
        QStringList names;
        for (const QString &name : std::as_const(m_list.repeatedColumns))
            names.append(QLatin1Char('"') + AddressList::oneLine(name) + QLatin1Char('"'));
        fail(QStringLiteral("row %1: every name in the header row is given to more than one column (%2)")
                 .arg(m_headerRow)
                 .arg(names.join(QStringLiteral(", "))));
    }
    if (m_list.records.isEmpty())
        fail(QStringLiteral("the list has a header row but no addresses"));
    return std::move(m_list);
}
