/*
 * Lists label sheets for the layouts command and resolves --layout names for the other commands.
 * listLayouts parses its options, loads the shipped layout table together with the catalog folders
 * into a SheetCatalog, and reports the catalog's problems as warnings on standard error. It then
 * asks searchSheets for matching indices and writes each sheet as a tab-separated line or as a
 * JSON object. namedLayout tries the layout table first and loads the catalog only when the table
 * lacks the name. Both read the layout file afresh on each call, and nothing is kept between
 * calls.
 */
#include "LayoutsCommand.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>
#include <optional>

#include "QlnTool.h"
#include "catalog/SheetCatalog.h"
#include "catalog/SheetSearch.h"
#include "platform/Identity.h"
#include "platform/ProgramMode.h"
#include "platform/QuillaneError.h"
#include "page/LayoutTable.h"

namespace {

// Writes the bytes with their explicit length rather than as a C string, so the output is neither
// cut at a zero byte nor re-encoded.
void writeOut(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
}

LayoutTable shippedLayouts()
{
    return loadLayoutFile(dataDirectory() + LayoutFileName);
}

// 2625 → 2.625"
QString inchesText(int thousandths)
{
    // Three decimals, then trailing zeros and a bare point are stripped: 2500 gives "2.500" and
    // then 2.5"; 3000 gives "3.000", then "3.", then 3".
    QString text = QString::number(thousandths / 1000.0, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('"');
}

QString paperName(const SheetTemplate &sheet)
{
    // Paper codes 0 to 3 have fixed names. Any other code falls back to the sheet's paper id, and
    // without one to the page size, e.g. 8.5" × 11" for 8500 by 11000.
    switch (sheet.layout.paperSize) {
    case 0: return QStringLiteral("Letter");
    case 1: return QStringLiteral("A4");
    case 2: return QStringLiteral("Letter Landscape");
    case 3: return QStringLiteral("A4 Landscape");
    default: break;
    }
    if (!sheet.paperId.isEmpty())
        return sheet.paperId;
    return inchesText(sheet.layout.pageWidth) + QStringLiteral(" \u00d7 ") + inchesText(sheet.layout.pageHeight);
}

QString shapeName(const LabelLayout &layout)
{
    if (!layout.isEllipse())
        return QStringLiteral("rectangle");
    // An ellipse whose width equals its height is reported as round.
    return layout.labelWidth == layout.labelHeight ? QStringLiteral("round") : QStringLiteral("ellipse");
}

PaperFilter paperFilterNamed(const QString &name)
{
    // Matching ignores case, so "Letter" and "A4" are accepted as well; any other word ends in
    // fail, naming the four accepted ones.
    const QString key = name.toLower();
    if (key == QLatin1String("letter"))
        return PaperFilter::Letter;
    if (key == QLatin1String("a4"))
        return PaperFilter::A4;
    if (key == QLatin1String("other"))
        return PaperFilter::Other;
    if (key == QLatin1String("any"))
        return PaperFilter::Any;
    fail(QStringLiteral("--paper takes letter, a4, other or any: ") + name);
}

QString sheetLine(const SheetTemplate &sheet)
{
    const LabelLayout &l = sheet.layout;
    const QString times = QStringLiteral(" \u00d7 ");
    const QChar tab = QLatin1Char('\t');
    return sheet.productName() + tab + QString::number(l.numberAcross) + times + QString::number(l.numberDown) + tab
           + inchesText(l.labelWidth) + times + inchesText(l.labelHeight) + tab + paperName(sheet) + tab
           + sheetSourceName(sheet.source) + tab + sheet.equivalents.join(QStringLiteral(", ")) + QLatin1Char('\n');
}

QJsonObject sheetJson(const SheetTemplate &sheet)
{
    const LabelLayout &l = sheet.layout;
    // Sizes, margins and pitches are the layout's raw integers here, while the text line turns
    // label sizes into inches.
    return QJsonObject{
        {QStringLiteral("name"), sheet.productName()},
        {QStringLiteral("brand"), sheet.brand},
        {QStringLiteral("part"), sheet.part},
        {QStringLiteral("equivalents"), QJsonArray::fromStringList(sheet.equivalents)},
        {QStringLiteral("paper"), paperName(sheet)},
        {QStringLiteral("across"), l.numberAcross},
        {QStringLiteral("down"), l.numberDown},
        {QStringLiteral("labelWidth"), l.labelWidth},
        {QStringLiteral("labelHeight"), l.labelHeight},
        {QStringLiteral("leftMargin"), l.leftMargin},
        {QStringLiteral("topMargin"), l.topMargin},
        {QStringLiteral("horizontalPitch"), l.horizontalPitch},
        {QStringLiteral("verticalPitch"), l.verticalPitch},
        {QStringLiteral("shape"), shapeName(l)},
        {QStringLiteral("source"), sheetSourceName(sheet.source)},
    };
}

} // namespace

namespace QlnTool {

int listLayouts(const QStringList &args)
{
    QString search;
    PaperFilter paper = PaperFilter::Any;
    bool json = false;
    // --json takes no value, and --search and --paper each take the next argument; a repeated
    // option keeps its last value. Anything else, or an option left without a value, is a usage
    // error.
    for (int i = 0; i < args.size(); ++i) {
        const QString &option = args[i];
        if (option == QStringLiteral("--json")) {
            json = true;
            continue;
        }
        if (option != QStringLiteral("--search") && option != QStringLiteral("--paper"))
            throw QlnTool::UsageError(QStringLiteral("unknown option ") + option);
        if (i + 1 >= args.size())
            throw QlnTool::UsageError(QStringLiteral("missing value after ") + option);
        const QString &value = args[++i];
        if (option == QStringLiteral("--search"))
            search = value;
        else
            paper = paperFilterNamed(value);
    }

    // Catalog problems do not stop the listing; each one becomes one warning line in the local
    // encoding.
    const SheetCatalog catalog = SheetCatalog::load(shippedLayouts(), CatalogFolders::standard());
    for (const QString &problem : catalog.problems()) {
        const QString line = QStringLiteral("qlntool: warning: ") + problem + QLatin1Char('\n');
        std::fputs(line.toLocal8Bit().constData(), stderr);
    }
    // found holds indices into catalog.sheets(), in the order searchSheets returns them.
    const std::vector<int> found = searchSheets(catalog, search, paper);
    if (json) {
        QJsonArray sheets;
        for (const int i : found)
            sheets.append(sheetJson(catalog.sheets()[std::size_t(i)]));
        writeOut(QJsonDocument(sheets).toJson(QJsonDocument::Indented));
        return 0;
    }
    QByteArray lines;
    for (const int i : found)
        lines += sheetLine(catalog.sheets()[std::size_t(i)]).toUtf8();
    // With no match nothing is written and the status is still 0.
    writeOut(lines);
    return 0;
}

LabelLayout namedLayout(const QString &name)
{
    const LayoutTable table = shippedLayouts();
    // The table's names come first; the catalog is read only for a name it lacks.
    if (const std::optional<LabelLayout> layout = table.find(name))
        return *layout;
    QString why;
    // The catalog explains a miss in why, which becomes the one-line failure.
    const std::optional<SheetTemplate> sheet = SheetCatalog::load(table, CatalogFolders::standard()).find(name, &why);
    if (!sheet)
        fail(why);
    return sheet->layout;
}

} // namespace QlnTool
