/*
 * Builds template XML for catalog tests, reads it as a user file would be read, and picks sheets
 * or skip reasons out of the result.
 */
#include "CatalogTestSupport.h"

#include <gtest/gtest.h>

#include "catalog/LabelTextArea.h"

QByteArray templateFile(const char *templates)
{
    // The given Template elements are inserted as is between the XML declaration and the
    // Glabels-templates root.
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
        // The part is compared exactly, case included, and the first match is returned.
        if (sheet.part == part)
            return &sheet;
    }
    // ADD_FAILURE does not stop the test, so the caller still receives nullptr and must check it.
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

SheetTemplate thirtyLabelSheet(const QString &part, int textInset)
{
    SheetTemplate s;
    s.brand = QStringLiteral("Custom");
    s.part = part;
    s.description = QStringLiteral("Address labels");
    s.categories = {QStringLiteral("label")};
    s.paperId = QStringLiteral("US-Letter");
    s.source = SheetSource::User;
    LabelLayout &l = s.layout;
    l.name = s.productName();
    // In thousandths of an inch: three columns from 188 at pitch 2750 end at 188 + 2*2750 + 2625 =
    // 8313 of the 8500 page width, and ten rows from 500 end at 10500 of 11000.
    l.labelWidth = 2625;
    l.labelHeight = 1000;
    l.horizontalPitch = 2750;
    l.verticalPitch = 1000;
    l.leftMargin = 188;
    l.topMargin = 500;
    l.pageWidth = 8500;
    l.pageHeight = 11000;
    l.paperSize = 0;
    l.numberAcross = 3;
    l.numberDown = 10;
    setTextInset(l, textInset);
    return s;
}
