#pragma once

#include <QString>

#include "fill/AddressList.h"

class ZipArchive;

// Reads the address list in one sheet of an Office Open XML workbook (.xlsx): the first
// sheet in the workbook's order, or the one named (case ignored, as spreadsheet programs
// keep names apart). Cells give the text the sheet displays: shared and inline strings
// (rich text runs joined, phonetic guides left out), numbers and dates through their
// style's number format (XlsxNumberFormat; the workbook's 1900 or 1904 date system),
// TRUE/FALSE, error values as written, a formula's last value. Cells may skip columns
// and rows (r="C5"); the worksheet and the shared strings are unpacked as streams,
// within SheetListBuilder's bounds.
class XlsxReader
{
public:
    // The most a worksheet, the shared strings and the other parts may unpack to.
    static constexpr qint64 SheetLimit = qint64(1) << 30;
    static constexpr qint64 SharedStringsLimit = qint64(256) << 20;
    static constexpr qint64 PartLimit = qint64(64) << 20;

    static AddressList read(const ZipArchive &archive, const QString &sheet);
};
