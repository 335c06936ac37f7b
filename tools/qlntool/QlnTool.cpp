#include "QlnTool.h"

#include "CalibrateCommand.h"
#include "FillCommand.h"
#include "PrintCommand.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>

#include <cstdio>

#include "platform/Identity.h"
#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "sheet/FilerReader.h"
#include "sheet/LabelPageFile.h"
#include "sheet/TLabelLayoutTable.h"

namespace {

const char kUsage[] =
    "usage: qlntool layouts\n"
    "       qlntool dump FILE\n"
    "       qlntool make OUT --layout NAME [--cell N=TEXT | --cell N=@FILE.rtf | --cell N=@FILE.txt]...\n"
    "       qlntool print FILE (--pdf OUT.pdf | --printer QUEUE) [--labels 1,3,5-9] [--copies N]\n"
    "                     [--nudges TOP,LEFT,VERT,HORZ]\n"
    "       qlntool calibrate --layout NAME (--pdf OUT.pdf | --printer QUEUE) [--nudges TOP,LEFT,VERT,HORZ]\n"
    "       qlntool fill MODEL.QLN --list ADDRESSES.csv (--pdf OUT.pdf | --printer QUEUE | --pages DIR)\n"
    "                    [--start N] [--copies N] [--nudges TOP,LEFT,VERT,HORZ]\n";

void Print(const QByteArray &text)
{
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
}

[[noreturn]] void Fail(const QString &message)
{
    throw QuillaneError(message);
}

TLabelLayoutTable ShippedLayouts()
{
    return LoadLLOFile(ProgramDirectory() + GlobalLayoutFileName);
}

QString Inches(int thousandths)
{
    QString text = QString::number(thousandths / 1000.0, 'f', 3);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text + QLatin1Char('"');
}

QString PaperName(int code)
{
    switch (code) {
    case 0: return QStringLiteral("Letter");
    case 1: return QStringLiteral("A4");
    case 2: return QStringLiteral("Letter Landscape");
    case 3: return QStringLiteral("A4 Landscape");
    default: return QStringLiteral("paper code ") + QString::number(code);
    }
}

int Layouts(const QStringList &args)
{
    if (!args.isEmpty())
        Fail(QStringLiteral("layouts takes no arguments"));
    const TLabelLayoutTable table = ShippedLayouts();
    for (int n = 1; n <= table.LayoutCount(); ++n) {
        const TLabelLayoutRecord &l = table.Layout(n);
        const QString line = l.LayoutName + QLatin1Char('\t') + QString::number(l.NumberAcross)
                             + QStringLiteral(" \u00d7 ") + QString::number(l.NumberDown) + QLatin1Char('\t')
                             + Inches(l.LabelWidth) + QStringLiteral(" \u00d7 ") + Inches(l.LabelHeight)
                             + QLatin1Char('\t') + PaperName(l.PaperSize) + QLatin1Char('\n');
        Print(line.toUtf8());
    }
    return 0;
}

QString AlignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("justify");
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

QJsonObject CellJson(int number, const RichText &text)
{
    QJsonArray runs;
    QJsonArray paragraphs;
    const QTextDocument &document = text.Document();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        paragraphs.append(QJsonObject{{QStringLiteral("align"), AlignmentName(block.blockFormat().alignment())}});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            QString font = format.hasProperty(RichText::FontNumberProperty)
                               ? text.FontName(format.intProperty(RichText::FontNumberProperty))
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
        {QStringLiteral("empty"), text.IsEmpty()},
        {QStringLiteral("text"), text.PlainText()},
        {QStringLiteral("runs"), runs},
        {QStringLiteral("paragraphs"), paragraphs},
    };
}

int Dump(const QStringList &args)
{
    if (args.size() != 1)
        Fail(QStringLiteral("dump takes one label page file"));
    const QByteArray bytes = FilerReader::ReadFileBytes(args[0]);
    LabelPage page;
    try {
        page = LabelPageFile::Read(bytes);
    } catch (const QuillaneError &error) {
        Fail(args[0] + QStringLiteral(": ") + error.Message());
    }
    QJsonObject layout{{QStringLiteral("LayoutName"), page.layout.LayoutName}};
    for (int i = 0; i < TLabelLayoutRecord::IntegerCount; ++i)
        layout.insert(QString::fromLatin1(TLabelLayoutRecord::IntegerFieldNames()[i]), page.layout.Integer(i));
    QJsonArray cells;
    for (std::size_t k = 0; k < page.cells.size(); ++k)
        cells.append(CellJson(int(k) + 1, page.cells[k]));
    const QJsonObject root{{QStringLiteral("layout"), layout}, {QStringLiteral("cells"), cells}};
    Print(QJsonDocument(root).toJson(QJsonDocument::Indented));
    return 0;
}

RichText CellFromArgument(const QString &value)
{
    if (!value.startsWith(QLatin1Char('@')))
        return RichText::FromPlainText(value);
    const QString path = value.mid(1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("Cannot open file ") + path);
    const QByteArray bytes = file.readAll();
    if (path.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)) {
        try {
            return RtfReader::Read(bytes);
        } catch (const QuillaneError &error) {
            Fail(path + QStringLiteral(": ") + error.Message());
        }
    }
    if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        QString text = QString::fromUtf8(bytes);
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return RichText::FromPlainText(text);
    }
    Fail(QStringLiteral("a cell file must end in .rtf or .txt: ") + path);
}

int Make(const QStringList &args)
{
    if (args.isEmpty() || args[0].startsWith(QStringLiteral("--")))
        Fail(QStringLiteral("make needs the output file first"));
    const QString out = args[0];
    QString layoutName;
    bool layoutGiven = false;
    QList<QPair<QString, QString>> cellArguments; // number text, value
    for (int i = 1; i < args.size(); ++i) {
        const QString &option = args[i];
        if (i + 1 >= args.size())
            Fail(QStringLiteral("missing value after ") + option);
        const QString &value = args[++i];
        if (option == QStringLiteral("--layout")) {
            layoutName = value;
            layoutGiven = true;
        } else if (option == QStringLiteral("--cell")) {
            const qsizetype equals = value.indexOf(QLatin1Char('='));
            if (equals < 0)
                Fail(QStringLiteral("--cell takes N=TEXT, N=@FILE.rtf or N=@FILE.txt: ") + value);
            cellArguments.append({value.left(equals), value.mid(equals + 1)});
        } else {
            Fail(QStringLiteral("unknown option ") + option);
        }
    }
    if (!layoutGiven)
        Fail(QStringLiteral("make needs --layout NAME"));
    const std::optional<TLabelLayoutRecord> layout = ShippedLayouts().Find(layoutName);
    if (!layout)
        Fail(QStringLiteral("no layout named \"") + layoutName + QStringLiteral("\" in the layout file"));
    layout->CheckFitsOnPanel();
    const int count = int(layout->CellCount());

    std::vector<RichText> cells(static_cast<std::size_t>(count));
    for (const auto &[numberText, value] : cellArguments) {
        bool ok = false;
        const int n = numberText.toInt(&ok);
        if (!ok || n < 1 || n > count)
            Fail(QStringLiteral("cell number %1 is outside 1 to %2").arg(numberText).arg(count));
        cells[std::size_t(n - 1)] = CellFromArgument(value);
    }
    std::vector<const RichText *> pointers;
    for (const RichText &cell : cells)
        pointers.push_back(&cell);
    LabelPageFile::SaveBytes(out, LabelPageFile::Write(*layout, pointers));
    return 0;
}

} // namespace

namespace QlnTool {

int Run(const QStringList &arguments)
{
    if (arguments.isEmpty()) {
        std::fputs(kUsage, stderr);
        return 1;
    }
    const QString command = arguments[0];
    const QStringList rest = arguments.mid(1);
    if (command == QStringLiteral("layouts"))
        return Layouts(rest);
    if (command == QStringLiteral("dump"))
        return Dump(rest);
    if (command == QStringLiteral("make"))
        return Make(rest);
    if (command == QStringLiteral("print"))
        return PrintPageFile(arguments.mid(1));
    if (command == QStringLiteral("calibrate"))
        return CalibrateLayout(rest);
    if (command == QStringLiteral("fill"))
        return FillFromList(rest);
    Fail(QStringLiteral("unknown command ") + command + QStringLiteral(" (layouts, dump, make, print, calibrate, fill)"));
}

} // namespace QlnTool
