#pragma once

#include <QByteArray>
#include <QString>

#include "catalog/TemplateReader.h"

// A template file holding the given Template elements.
QByteArray templateFile(const char *templates);

// Reads a template file against the shipped paper sizes, as the catalog reads user files.
TemplateFileContents readTemplates(const QByteArray &xml, const QString &origin = QStringLiteral("test.xml"));

// The sheet of that product in the contents (the test fails when it is missing).
const SheetTemplate *sheetOf(const TemplateFileContents &contents, const QString &part);
// Why that product was skipped, or an empty text when it was not.
QString skipReasonOf(const TemplateFileContents &contents, const QString &product);

// A user's sheet of 30 labels of 2-5/8" x 1" on Letter (3 x 10 from 0.188", 0.5"), the text
// inset by the given thousandths of an inch on every side.
SheetTemplate thirtyLabelSheet(const QString &part, int textInset);
