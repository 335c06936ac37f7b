// Builds the layout file QLNML.LLO from the readable table data/layouts.tsv, through the
// same filer writer the program uses, so the shipped binary is never edited by hand.
//
//   layoutgen TABLE.tsv OUT.LLO

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <QStringList>

#include <cstdio>

#include "platform/QuillaneError.h"
#include "page/AnsiText.h"
#include "page/LayoutTable.h"

namespace {

// Built once, on the first call: LayoutName, each integer field name in LabelLayout's order, and
// then Note. parseTable requires the header to equal this list exactly and each row to have as
// many cells; the Note cell is never read.
const QStringList &headerColumns()
{
    static const QStringList columns = [] {
        QStringList list{QStringLiteral("LayoutName")};
        for (const char *name : LabelLayout::integerFieldNames())
            list.append(QString::fromLatin1(name));
        list.append(QStringLiteral("Note"));
        return list;
    }();
    return columns;
}

// Gives messages of the form "TABLE:LINE: what". Callers pass i + 1, so line numbers start at 1.
[[noreturn]] void fail(const QString &table, int line, const QString &what)
{
    throw QuillaneError(table + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ") + what);
}

LayoutTable parseTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillaneError(QStringLiteral("Cannot open file ") + path);
    // Splitting on '\n' alone leaves '\r' at the end of lines from CRLF files; the loop removes
    // it.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    LayoutTable table;
    bool headerSeen = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // Blank lines and lines starting with '#' are skipped both before and after the header. A
        // '#' after leading spaces does not mark a comment.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (!headerSeen) {
            if (cells != headerColumns())
                fail(path, i + 1, QStringLiteral("the header must name the columns ") + headerColumns().join(QLatin1Char(' ')));
            headerSeen = true;
            continue;
        }
        if (cells.size() != headerColumns().size())
            fail(path, i + 1, QStringLiteral("expected %1 tab-separated columns, found %2")
                                  .arg(headerColumns().size()).arg(cells.size()));
        LabelLayout record;
        record.name = cells[0];
        if (record.name.isEmpty() || !isAnsiRepresentable(record.name))
            fail(path, i + 1, QStringLiteral("the name is empty or has characters outside code page 1252"));
        for (int f = 0; f < LabelLayout::IntegerCount; ++f) {
            bool ok = false;
            // Cell f + 1 fills integer field f, in the header's order; spaces around the number
            // are allowed.
            record.integer(f) = cells[f + 1].trimmed().toInt(&ok);
            if (!ok)
                fail(path, i + 1, QStringLiteral("%1 is not an integer: \"%2\"")
                                      .arg(headerColumns()[f + 1], cells[f + 1]));
        }
        // Checks run in this order: label count, then duplicate name, then table capacity. The
        // first failure stops the whole run.
        if (!record.withinCellLimit() || record.cellCount() == 0)
            fail(path, i + 1, QStringLiteral("the layout must have 1 to 200 labels"));
        if (table.find(record.name))
            fail(path, i + 1, QStringLiteral("the name is used twice: ") + record.name);
        if (!table.addLayout(record))
            fail(path, i + 1, QStringLiteral("the layout file holds at most 50 layouts"));
    }
    // A file that is empty or holds only comments fails here, giving the last line's number.
    if (!headerSeen)
        fail(path, lines.size(), QStringLiteral("no header line"));
    return table;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fputs("usage: layoutgen TABLE.tsv OUT.LLO\n", stderr);
        return 2;
    }
    try {
        // The whole table is parsed before the output is opened, so a bad table leaves OUT as it
        // was. QSaveFile writes to a temporary file and replaces the target only on commit.
        const QByteArray bytes = writeLayoutFile(parseTable(args[1]));
        QSaveFile out(args[2]);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size()
            || !out.commit())
            throw QuillaneError(QStringLiteral("Cannot create file ") + args[2]);
    } catch (const QuillaneError &error) {
        // Exit status 1 for a bad table or a failed write; 2 is kept for a wrong command line.
        std::fprintf(stderr, "layoutgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
