#pragma once

#include <QString>

#include "printing/PrintProgress.h"

struct PrintDocument;

namespace PdfExport {

// Writes the document to a PDF file at path: each sheet a page of the document's paper
// (its MediaBox), drawn without margins at dpi (1200 unless told), text as text in its
// fonts, which the file embeds (the glyphs used), the document's title in the file's
// properties. The PDF is made in a scratch file beside the target (hidden, named after
// it), checked whole and put in place by renaming it, so path holds either its old file
// or the whole new one, never part of one, and a file of any size is never copied.
// progress, when given, is told after each sheet; a cancel removes the scratch file,
// leaves path as it was and returns Cancelled. Throws QuillaneError "Cannot create file
// <path>" when it cannot be written there, and the print run's errors (a document
// without sheets writes nothing).
PrintOutcome write(const PrintDocument &document, const QString &path, const PrintProgress &progress = {},
                   int dpi = 1200);

} // namespace PdfExport
