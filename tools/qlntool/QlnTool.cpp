#include "QlnTool.h"

#include "CalibrateCommand.h"
#include "FillCommand.h"
#include "LayoutsCommand.h"
#include "PrintCommand.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cstdio>

#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "sheet/FilerReader.h"
#include "sheet/LabelPageFile.h"

namespace {

const char kUsage[] =
    "usage: qlntool layouts [--search TEXT] [--paper letter|a4|other|any] [--json]\n"
    "       qlntool dump FILE\n"
    "       qlntool make OUT --layout NAME [--cell N=TEXT | --cell N=@FILE.rtf | --cell N=@FILE.txt]...\n"
    "       qlntool print FILE (--pdf OUT.pdf | --printer QUEUE) [--labels 1,3,5-9] [--copies N]\n"
    "                     [--nudges TOP,LEFT,VERT,HORZ]\n"
    "       qlntool calibrate --layout NAME (--pdf OUT.pdf | --printer QUEUE) [--nudges TOP,LEFT,VERT,HORZ]\n"
    "       qlntool fill MODEL.QLN --list ADDRESSES (--pdf OUT.pdf | --printer QUEUE | --pages DIR)\n"
    "                    [--sheet NAME] [--address home|work] [--start N] [--copies N]\n"
    "                    [--nudges TOP,LEFT,VERT,HORZ] [--records FROM-TO] [--split SHEETS]\n"
    "layouts lists the layout table and the sheet catalog; --paper defaults to any.\n"
    "fill reads ADDRESSES as CSV (comma, semicolon or tab), vCard, .ods or .xlsx, known by content;\n"
    "--sheet names a spreadsheet's sheet (default: the first), --address a contact's kind of address.\n"
    "--records fills those records (from 1) on the sheets and labels a whole run gives them; --split\n"
    "writes SHEETS sheets per PDF, OUT-001.pdf, OUT-002.pdf, ..., numbered as in a whole run.\n"
    "A layout NAME is a name of the layout table or a product: \"Avery 5160\", \"avery-us 5160\"\n"
    "(the template file's name instead of the brand), an equivalent part (\"Avery 8160\"), or a\n"
    "part alone when only one sheet has it (\"L7160\").\n";

void print(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
}

[[noreturn]] void fail(const QString &message)
{
    throw QuillaneError(message);
}

QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

QJsonObject cellJson(int number, const RichText &text)
{
    QJsonArray runs;
    QJsonArray paragraphs;
    const QTextDocument &document = text.document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        paragraphs.append(QJsonObject{{QStringLiteral("align"), alignmentName(block.blockFormat().alignment())}});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            QString font = format.hasProperty(RichText::FontNumberProperty)
                               ? text.fontName(format.intProperty(RichText::FontNumberProperty))
                               : QString();
            if (font.isEmpty())
                font = format.font().family();
            runs.append(QJsonObject{
                {QStringLiteral("text"), fragment.text()},
                {QStringLiteral("font"), font},
                {QStringLiteral("size"), format.font().pointSizeF()},
                {QStringLiteral("bold"), format.font().bold()},
                {QStringLiteral("italic"), format.font().italic()},
                {QStringLiteral("underline"), format.font().underline()},
                {QStringLiteral("strike"), format.font().strikeOut()},
                {QStringLiteral("color"), format.foreground().color().name()},
            });
        }
    }
    return QJsonObject{
        {QStringLiteral("n"), number},
        {QStringLiteral("empty"), text.isEmpty()},
        {QStringLiteral("text"), text.plainText()},
        {QStringLiteral("runs"), runs},
        {QStringLiteral("paragraphs"), paragraphs},
    };
}

int dump(const QStringList &args)
{
    if (args.size() != 1)
        fail(QStringLiteral("dump takes one label page file"));
    const QByteArray bytes = FilerReader::readFileBytes(args[0]);
    PageContents page;
    try {
        page = LabelPageFile::read(bytes);
    } catch (const QuillaneError &error) {
        fail(args[0] + QStringLiteral(": ") + error.message());
    }
    QJsonObject layout{{QStringLiteral("LayoutName"), page.layout.name}};
    for (int i = 0; i < LabelLayout::IntegerCount; ++i)
        layout.insert(QString::fromLatin1(LabelLayout::integerFieldNames()[i]), page.layout.integer(i));
    QJsonArray cells;
    for (std::size_t k = 0; k < page.cells.size(); ++k)
        cells.append(cellJson(int(k) + 1, page.cells[k]));
    const QJsonObject root{{QStringLiteral("layout"), layout}, {QStringLiteral("cells"), cells}};
    print(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return 0;
}

RichText cellFromArgument(const QString &value)
{
    if (!value.startsWith(QLatin1Char('@')))
        return RichText::fromPlainText(value);
    const QString path = value.mid(1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open file ") + path);
    const QByteArray bytes = file.readAll();
    if (path.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)) {
        try {
            return RtfReader::read(bytes);
        } catch (const QuillaneError &error) {
            fail(path + QStringLiteral(": ") + error.message());
        }
    }
    if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        QString text = QString::fromUtf8(bytes);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return RichText::fromPlainText(text);
    }
    fail(QStringLiteral("a cell file must end in .rtf or .txt: ") + path);
}

int make(const QStringList &args)
{
    if (args.isEmpty() || args[0].startsWith(QStringLiteral("--")))
        fail(QStringLiteral("make needs the output file first"));
    const QString out = args[0];
    QString layoutName;
    bool layoutGiven = false;
    QList<QPair<QString, QString>> cellArguments; // number text, value
    for (int i = 1; i < args.size(); ++i) {
        const QString &option = args[i];
        if (i + 1 >= args.size())
            fail(QStringLiteral("missing value after ") + option);
        const QString &value = args[++i];
        if (option == QStringLiteral("--layout")) {
            layoutName = value;
            layoutGiven = true;
        } else if (option == QStringLiteral("--cell")) {
            const qsizetype equals = value.indexOf(QLatin1Char('='));
            if (equals < 0)
                fail(QStringLiteral("--cell takes N=TEXT, N=@FILE.rtf or N=@FILE.txt: ") + value);
            cellArguments.append({value.left(equals), value.mid(equals + 1)});
        } else {
            fail(QStringLiteral("unknown option ") + option);
        }
    }
    if (!layoutGiven)
        fail(QStringLiteral("make needs --layout NAME"));
    const LabelLayout layout = QlnTool::namedLayout(layoutName);
    layout.checkFitsOnPanel();
    const int count = int(layout.cellCount());

    std::vector<RichText> cells(static_cast<std::size_t>(count));
    for (const auto &[numberText, value] : cellArguments) {
        bool ok = false;
        const int n = numberText.toInt(&ok);
        if (!ok || n < 1 || n > count)
            fail(QStringLiteral("cell number %1 is outside 1 to %2").arg(numberText).arg(count));
        cells[std::size_t(n - 1)] = cellFromArgument(value);
    }
    std::vector<const RichText *> pointers;
    for (const RichText &cell : cells)
        pointers.push_back(&cell);
    LabelPageFile::saveBytes(out, LabelPageFile::write(layout, pointers));
    return 0;
}

} // namespace

namespace QlnTool {

int run(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const QString command = arguments[0];
    const QStringList rest = arguments.mid(1);
    if (command == QStringLiteral("layouts"))
        return listLayouts(rest);
    if (command == QStringLiteral("dump"))
        return dump(rest);
    if (command == QStringLiteral("make"))
        return make(rest);
    if (command == QStringLiteral("print"))
        return printPageFile(arguments.mid(1));
    if (command == QStringLiteral("calibrate"))
        return calibrateLayout(rest);
    if (command == QStringLiteral("fill"))
        return FillFromList(rest);
    fail(QStringLiteral("unknown command ") + command + QStringLiteral(" (layouts, dump, make, print, calibrate, fill)"));
}

} // namespace QlnTool
