#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "richtext/RichText.h"
#include "page/LabelLayout.h"

class FilerReader;
class FilerWriter;

// The label page file: a header list (1, 33), the page's own layout as a list, then one
// list per cell holding the cell's component stream ("TPF0", class "TWPRtfStorage", no
// name, the property "RtfText.Data" with the RTF text and four zero bytes when the cell
// is not empty, no children).
// The contents of a page file: the layout and the cells' texts.
struct PageContents
{
    LabelLayout layout;
    std::vector<RichText> cells; // cell k at index k - 1; layout's cell count of them
};

namespace LabelPageFile {

inline const QByteArray HolderClassName = QByteArrayLiteral("TWPRtfStorage");
inline const QByteArray TextPropertyName = QByteArrayLiteral("RtfText.Data");

// The bytes of a page. cells[k - 1] is cell k; a null entry writes an empty cell.
QByteArray write(const LabelLayout &layout, const std::vector<const RichText *> &cells);

// Reads a whole page or throws QuillaneError: the filer's messages for damaged data, the
// RTF reader's for unreadable text, and the layout's own message when it has more cells
// than a page holds. Bytes after the last cell are ignored.
PageContents read(const QByteArray &bytes);

// What comes before the cells: the header list and the layout's list.
void writeHeaderAndLayout(FilerWriter &writer, const LabelLayout &layout);
// One cell's component stream, without the enclosing list.
void writeHolder(FilerWriter &writer, const RichText &text);
RichText readHolder(FilerReader &reader);

// Writes the bytes to a temporary file beside the target and puts it in place only when
// it is complete; the previous file survives any failure. Throws "Cannot create file
// <path>" when the file cannot be written.
void saveBytes(const QString &path, const QByteArray &bytes);

} // namespace LabelPageFile
