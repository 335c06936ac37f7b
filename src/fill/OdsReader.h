#pragma once

#include <QByteArray>
#include <QString>

#include "fill/AddressList.h"

class ZipArchive;

// Reads the address list in one sheet of an OpenDocument spreadsheet (.ods; its
// content.xml, unpacked as a stream, never whole) or of the same content saved as one
// flat XML file (.fods): the first sheet, or the one named (case ignored, as the
// spreadsheet programs keep names apart). Cells give the text the sheet displays (their
// paragraphs, joined by line breaks; notes left out), rows and cells repeated by
// table:number-rows-repeated and table:number-columns-repeated count as often as they
// stand, within SheetListBuilder's bounds.
class OdsReader
{
public:
    // The most content.xml may unpack to.
    static constexpr qint64 ContentLimit = qint64(1) << 30;

    static AddressList read(const ZipArchive &archive, const QString &sheet);
    static AddressList readFlat(const QByteArray &bytes, const QString &sheet);
    // Whether the bytes are a flat OpenDocument spreadsheet (from the start of the file).
    static bool isFlat(const QByteArray &bytes);
};
