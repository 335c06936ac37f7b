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
