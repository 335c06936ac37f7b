#pragma once

#include <QString>

#include <optional>

#include "fill/AddressList.h"

class ZipArchive;

// Reads the address list in one sheet of an Office Open XML workbook (.xlsx), found as the
// package's relationships (_rels/.rels) name it, wherever it lies: the first
// sheet in the workbook's order, or the one named (case ignored, as spreadsheet programs
// keep names apart). Cells give the text the sheet displays: shared and inline strings
// (rich text runs joined, phonetic guides left out), numbers and dates through their
// style's number format (XlsxNumberFormat; the workbook's 1900 or 1904 date system, from
// its own properties, not those of extensions),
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

    // The workbook part of the package: the office document its relationships name, when
    // that is a workbook, else xl/workbook.xml, where workbooks without relationships have
    // it; nothing when the package holds no workbook.
    static std::optional<QString> findWorkbook(const ZipArchive &archive);

    // The parts the workbook names lie beside it, as its own relationships say.
    static AddressList read(const ZipArchive &archive, const QString &workbookPart, const QString &sheet);
};
