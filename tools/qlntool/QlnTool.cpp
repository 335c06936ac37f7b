/*
 * Dispatches the qlntool command line and implements the dump and make commands. run checks, in
 * order, for no arguments, general help, help on one command, the version and COMMAND --help, then
 * hands the remaining arguments to the command's function. The Commands table feeds both the help
 * texts and the test for a known command. dump reads a label page file and writes its layout
 * integers and each cell's text, paragraphs and formatted runs as indented JSON. make builds cells
 * from --cell arguments and writes a new page file on a named layout. A wrong command line throws
 * UsageError; other bad input goes through fail.
 */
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

#include "platform/Identity.h"
#include "platform/QuillaneError.h"
#include "richtext/RichText.h"
#include "richtext/RtfReader.h"
#include "page/FilerReader.h"
#include "page/LabelPageFile.h"

namespace {

// One entry per command: its synopsis and what it does, as --help prints them.
struct CommandHelp
{
    // Matched exactly, with case, against the command word.
    const char *name;
    // The usage line or lines, printed after "usage: " and listed in the general usage.
    const char *synopsis;
    // Ends in a newline; printed under the synopsis by usage(command).
    const char *description;
};

// commandHelp, and therefore isCommand and the help texts, knows only the names listed here, and
// the general usage lists their synopses in this order.
const CommandHelp Commands[] = {
    {"layouts", "qlntool layouts [--search TEXT] [--paper letter|a4|other|any] [--json]",
     "Lists the layout table and the sheet catalog, one sheet a line (or a JSON array with\n"
     "--json). --search filters as the program's layout chooser does; --paper defaults to any.\n"},
    {"dump", "qlntool dump FILE",
     "Writes the layout and the labels of a label page file as JSON.\n"},
    {"make", "qlntool make OUT --layout NAME [--cell N=TEXT | --cell N=@FILE.rtf | --cell N=@FILE.txt]...",
     "Writes a label page file on the layout NAME with the given labels' texts.\n"},
    {"print",
     "qlntool print FILE (--pdf OUT.pdf | --printer QUEUE) [--labels 1,3,5-9] [--copies N]\n"
     "                   [--nudges TOP,LEFT,VERT,HORZ]",
     "Prints the chosen labels of a label page file (all by default), N copies, to a PDF\n"
     "file or a print queue. Without --nudges the stored printer nudges apply.\n"},
    {"calibrate", "qlntool calibrate --layout NAME (--pdf OUT.pdf | --printer QUEUE) [--nudges TOP,LEFT,VERT,HORZ]",
     "Prints the calibration sheet of a layout, for measuring the printer nudges.\n"},
    {"fill",
     "qlntool fill MODEL.QLN --list ADDRESSES (--pdf OUT.pdf | --printer QUEUE | --pages DIR)\n"
     "                  [--sheet NAME] [--address home|work|preferred] [--start N] [--copies N]\n"
     "                  [--nudges TOP,LEFT,VERT,HORZ] [--records FROM-TO] [--split SHEETS] [--quiet]",
     "Fills labels from an address list with label 1 of MODEL.QLN as the model, from label N\n"
     "of the first sheet on, and prints the sheets or writes one page file per sheet.\n"
     "ADDRESSES is CSV (comma, semicolon or tab), vCard, .ods or .xlsx, known by content;\n"
     "--sheet names a spreadsheet's sheet (default: the first), --address a contact's kind\n"
     "of address. The progress shows on standard error while that is a terminal; --quiet\n"
     "keeps it silent. --records fills those records (from 1) on the sheets and labels a whole\n"
     "run gives them; --split writes SHEETS sheets per PDF, OUT-001.pdf, OUT-002.pdf, ...,\n"
     "numbered as in a whole run.\n"},
};

// Added to every command's help except dump and fill, and to the general usage.
const char LayoutNamesHelp[] =
    "A layout NAME is a name of the layout table or a product: \"Avery 5160\", \"avery-us 5160\"\n"
    "(the template file's name instead of the brand), an equivalent part (\"Avery 8160\"), or a\n"
    "part alone when only one sheet has it (\"L7160\").\n";

const char ExitStatusHelp[] =
    "Exit status: 0 done, 1 failed (bad input, a file that cannot be read or written, a\n"
    "failed print), 2 the command line is wrong (unknown command or option, missing value).\n";

// A linear, case-sensitive search that gives nullptr for an unknown name.
const CommandHelp *commandHelp(const QString &name)
{
    for (const CommandHelp &command : Commands) {
        if (name == QLatin1String(command.name))
            return &command;
    }
    return nullptr;
}

bool asksForHelp(const QStringList &args)
{
    // Looks at every argument, so a --help given as an option's value, as in "layouts --search
    // --help", also shows the help.
    return args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"));
}

void print(const QByteArray &text)
{
    // Writes the exact byte count, so a zero byte cannot cut the output short as it would with
    // fputs.
    std::fwrite(text.constData(), 1, std::size_t(text.size()), stdout);
}

[[noreturn]] void usageFailure(const QString &message)
{
    // Marked noreturn so a non-void function may end on it, as run does on its last line.
    throw QlnTool::UsageError(message);
}

QString alignmentName(Qt::Alignment alignment)
{
    // Justify is tested first, then centre, then right, and anything else, including no flag at
    // all, is reported as left.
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
    // One paragraphs entry per block, with its alignment. The runs form one flat list over all
    // blocks, so a run does not record its paragraph.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        paragraphs.append(QJsonObject{{QStringLiteral("align"), alignmentName(block.blockFormat().alignment())}});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            // The name behind the rich text's font number property wins. Without that property, or
            // when the name is empty, the format's font family is used.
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
    // n counts from 1, and empty and text come from the RichText itself, not from the runs.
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
    // Exactly one argument, the page file; none or more is a usage error.
    if (args.size() != 1)
        usageFailure(QStringLiteral("dump takes one label page file"));
    const QByteArray bytes = FilerReader::readFileBytes(args[0]);
    PageContents page;
    try {
        // Parse errors are prefixed with the file name, so the one line says which file failed.
        page = LabelPageFile::read(bytes);
    } catch (const QuillaneError &error) {
        fail(args[0] + QStringLiteral(": ") + error.message());
    }
    QJsonObject layout{{QStringLiteral("LayoutName"), page.layout.name}};
    // One key per integer field, named by integerFieldNames at the same index, after LayoutName.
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
    // Without a leading @ the value itself is the plain text, so a text starting with @ cannot be
    // given literally.
    if (!value.startsWith(QLatin1Char('@')))
        return RichText::fromPlainText(value);
    const QString path = value.mid(1);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot open file ") + path);
    const QByteArray bytes = file.readAll();
    // Extensions match without case, and the file has already been read before its extension is
    // checked.
    if (path.endsWith(QStringLiteral(".rtf"), Qt::CaseInsensitive)) {
        try {
            return RtfReader::read(bytes);
        } catch (const QuillaneError &error) {
            fail(path + QStringLiteral(": ") + error.message());
        }
    }
    if (path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive)) {
        QString text = QString::fromUtf8(bytes);
        // Windows line ends become single newlines and trailing newlines are dropped, so
        // "Ann\r\nMain St\r\n\r\n" becomes "Ann\nMain St".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        while (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        return RichText::fromPlainText(text);
    }
    // Any extension other than .rtf or .txt fails.
    fail(QStringLiteral("a cell file must end in .rtf or .txt: ") + path);
}

int make(const QStringList &args)
{
    if (args.isEmpty() || args[0].startsWith(QStringLiteral("--")))
        usageFailure(QStringLiteral("make needs the output file first"));
    const QString out = args[0];
    QString layoutName;
    bool layoutGiven = false;
    QList<QPair<QString, QString>> cellArguments; // number text, value
    for (int i = 1; i < args.size(); ++i) {
        const QString &option = args[i];
        // Every option takes a value, and this check comes before the option's name is tested, so
        // a lone trailing word reports a missing value rather than an unknown option.
        if (i + 1 >= args.size())
            usageFailure(QStringLiteral("missing value after ") + option);
        const QString &value = args[++i];
        if (option == QStringLiteral("--layout")) {
            layoutName = value;
            layoutGiven = true;
        } else if (option == QStringLiteral("--cell")) {
            // Splits at the first '=', so "1=a=b" sets cell 1 to "a=b". The number is checked only
            // once the layout is known.
            const qsizetype equals = value.indexOf(QLatin1Char('='));
            if (equals < 0)
                fail(QStringLiteral("--cell takes N=TEXT, N=@FILE.rtf or N=@FILE.txt: ") + value);
            cellArguments.append({value.left(equals), value.mid(equals + 1)});
        } else {
            usageFailure(QStringLiteral("unknown option ") + option);
        }
    }
    // A separate flag, so an empty --layout value still counts as given and goes to namedLayout.
    if (!layoutGiven)
        usageFailure(QStringLiteral("make needs --layout NAME"));
    const LabelLayout layout = QlnTool::namedLayout(layoutName);
    // The limit is checked before the cell count sizes the vector.
    layout.checkCellLimit();
    const int count = int(layout.cellCount());

    // Cells not named stay default-constructed RichText, and a number named twice keeps its last
    // value.
    std::vector<RichText> cells(static_cast<std::size_t>(count));
    for (const auto &[numberText, value] : cellArguments) {
        bool ok = false;
        const int n = numberText.toInt(&ok);
        // On a 30-label layout "0", "31" and "x" all fail, with the number shown as typed.
        if (!ok || n < 1 || n > count)
            fail(QStringLiteral("cell number %1 is outside 1 to %2").arg(numberText).arg(count));
        cells[std::size_t(n - 1)] = cellFromArgument(value);
    }
    // The pointers address elements of cells, which is not resized after this, so they stay valid
    // through write.
    std::vector<const RichText *> pointers;
    for (const RichText &cell : cells)
        pointers.push_back(&cell);
    LabelPageFile::saveBytes(out, LabelPageFile::write(layout, pointers));
    return 0;
}

} // namespace

namespace QlnTool {

bool isCommand(const QString &name)
{
    return commandHelp(name) != nullptr;
}

QString usage(const QString &command)
{
    // A known command gets its synopsis, its description, the layout-name help unless it is dump
    // or fill, and the exit-status text.
    if (const CommandHelp *help = commandHelp(command)) {
        QString text = QStringLiteral("usage: ") + QLatin1String(help->synopsis) + QStringLiteral("\n\n")
                       + QLatin1String(help->description);
        if (command != QLatin1String("dump") && command != QLatin1String("fill"))
            text += QLatin1Char('\n') + QLatin1String(LayoutNamesHelp);
        return text + QLatin1Char('\n') + QLatin1String(ExitStatusHelp);
    }
    // Any other name, an empty one included, gets the general usage with every synopsis in table
    // order.
    QString text = QStringLiteral("usage: qlntool COMMAND [ARGUMENT]...\n"
                                  "       qlntool COMMAND --help\n"
                                  "       qlntool --help | --version\n\n"
                                  "Label page files and the layout table from the command line.\n\n");
    for (const CommandHelp &help : Commands)
        text += QLatin1String(help.synopsis) + QLatin1Char('\n');
    text += QLatin1Char('\n') + QLatin1String(LayoutNamesHelp) + QLatin1Char('\n') + QLatin1String(ExitStatusHelp);
    return text;
}

int run(const QStringList &arguments)
{
    // With no arguments the general usage goes to standard error and the usage-failure status is
    // returned without throwing.
    if (arguments.isEmpty()) {
        std::fputs(usage().toLocal8Bit().constData(), stderr);
        return UsageFailure;
    }
    const QString command = arguments[0];
    const QStringList rest = arguments.mid(1);
    // "help" alone works like --help. With words after it, only the first one is used.
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h")
        || (command == QStringLiteral("help") && rest.isEmpty())) {
        print(usage().toLocal8Bit());
        return Success;
    }
    if (command == QStringLiteral("help")) {
        // An unknown name after help is a usage error, not the general usage.
        if (!commandHelp(rest[0]))
            usageFailure(QStringLiteral("no command named ") + rest[0]);
        print(usage(rest[0]).toLocal8Bit());
        return Success;
    }
    if (command == QStringLiteral("--version") || command == QStringLiteral("-v")) {
        print("qlntool " + ApplicationVersion.toLocal8Bit() + '\n');
        return Success;
    }
    // Help is checked before dispatch, so a known command never receives a --help or -h argument.
    if (commandHelp(command) && asksForHelp(rest)) {
        print(usage(command).toLocal8Bit());
        return Success;
    }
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
        return fillFromList(rest);
    // An unknown word starting with '-' is reported as an option, and any other one as a command,
    // with the list of known commands.
    if (command.startsWith(QLatin1Char('-')))
        usageFailure(QStringLiteral("unknown option ") + command);
    usageFailure(QStringLiteral("unknown command ") + command + QStringLiteral(" (layouts, dump, make, print, calibrate, fill)"));
}

} // namespace QlnTool
