#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

#include "catalog/PaperSizes.h"
#include "catalog/SheetTemplate.h"

// What one template file holds: the sheets whose labels a layout record can express
// (equivalents resolved into their sheet's `equivalents`), and the others with a reason.
struct TemplateFileContents
{
    std::vector<SheetTemplate> templates;
    std::vector<SkippedTemplate> skipped;
};

// Reads a file in the label template format (Glabels-templates / Template / Label-* /
// Markup-margin / Layout; lengths in pt, in, mm, cm or pc, bare numbers in points).
// A file that is not well-formed XML or not a template file throws QuillaneError naming
// origin and the line; a template with bad values is skipped with its reason, the rest
// of the file is still read.
TemplateFileContents readTemplateFile(const QByteArray &xml, const PaperSizes &papers, SheetSource source,
                                      const QString &origin);

// A length of the template format in thousandths of an inch, rounded half away from
// zero; nothing for a malformed, negative, infinite or absurd (over 1000 in) length.
std::optional<std::int32_t> parseTemplateLength(const QString &text);

// Writes a single sheet as a template file that readTemplateFile reads back identically.
QByteArray writeTemplateFile(const SheetTemplate &sheet);
