#include "CatalogTestSupport.h"

#include <gtest/gtest.h>

QByteArray templateFile(const char *templates)
{
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n<Glabels-templates>\n") + templates
        + QByteArrayLiteral("</Glabels-templates>\n");
}

TemplateFileContents readTemplates(const QByteArray &xml, const QString &origin)
{
    return readTemplateFile(xml, PaperSizes::builtIn(), SheetSource::User, origin);
}

const SheetTemplate *sheetOf(const TemplateFileContents &contents, const QString &part)
{
    for (const SheetTemplate &sheet : contents.templates) {
        if (sheet.part == part)
            return &sheet;
    }
    ADD_FAILURE() << "no sheet " << part.toStdString();
    return nullptr;
}

QString skipReasonOf(const TemplateFileContents &contents, const QString &product)
{
    for (const SkippedTemplate &skipped : contents.skipped) {
        if (skipped.product == product)
            return skipped.reason;
    }
    return {};
}
