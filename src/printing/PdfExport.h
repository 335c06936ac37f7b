#pragma once

#include <QString>

struct PrintDocument;

namespace PdfExport {

// Writes the document to a PDF file at path: each sheet a page of the document's paper
// (its MediaBox), drawn without margins at 1200 dpi, text as text in its fonts, which the
// file embeds (the glyphs used), the document's title in the file's properties. The PDF is
// made in a temporary file and put in place in one step (QSaveFile), so path holds either
// its old file or the whole new one, never part of one. Throws QuillaneError
// "Cannot create file <path>" when it cannot be written there, and the print run's errors
// (a document without sheets writes nothing).
void write(const PrintDocument &document, const QString &path);

} // namespace PdfExport
