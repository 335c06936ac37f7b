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
#include "sheet/AnsiText.h"
#include "sheet/TLabelLayoutTable.h"

namespace {

const QStringList &HeaderColumns()
{
    static const QStringList columns = [] {
        QStringList list{QStringLiteral("LayoutName")};
        for (const char *name : TLabelLayoutRecord::IntegerFieldNames())
            list.append(QString::fromLatin1(name));
        list.append(QStringLiteral("Note"));
        return list;
    }();
    return columns;
}

[[noreturn]] void Fail(const QString &table, int line, const QString &what)
{
    throw QuillaneError(table + QLatin1Char(':') + QString::number(line) + QStringLiteral(": ") + what);
}

TLabelLayoutTable ParseTable(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw QuillaneError(QStringLiteral("Cannot open file ") + path);
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    TLabelLayoutTable table;
    bool headerSeen = false;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (!headerSeen) {
            if (cells != HeaderColumns())
                Fail(path, i + 1, QStringLiteral("the header must name the columns ") + HeaderColumns().join(QLatin1Char(' ')));
            headerSeen = true;
            continue;
        }
        if (cells.size() != HeaderColumns().size())
            Fail(path, i + 1, QStringLiteral("expected %1 tab-separated columns, found %2")
                                  .arg(HeaderColumns().size()).arg(cells.size()));
        TLabelLayoutRecord record;
        record.LayoutName = cells[0];
        if (record.LayoutName.isEmpty() || !IsAnsiRepresentable(record.LayoutName))
            Fail(path, i + 1, QStringLiteral("the name is empty or has characters outside code page 1252"));
        for (int f = 0; f < TLabelLayoutRecord::IntegerCount; ++f) {
            bool ok = false;
            record.Integer(f) = cells[f + 1].trimmed().toInt(&ok);
            if (!ok)
                Fail(path, i + 1, QStringLiteral("%1 is not an integer: \"%2\"")
                                      .arg(HeaderColumns()[f + 1], cells[f + 1]));
        }
        if (!record.FitsOnPanel() || record.CellCount() == 0)
            Fail(path, i + 1, QStringLiteral("the layout must have 1 to 200 labels"));
        if (table.Find(record.LayoutName))
            Fail(path, i + 1, QStringLiteral("the name is used twice: ") + record.LayoutName);
        if (!table.AddLayout(record))
            Fail(path, i + 1, QStringLiteral("the layout file holds at most 50 layouts"));
    }
    if (!headerSeen)
        Fail(path, lines.size(), QStringLiteral("no header line"));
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
        const QByteArray bytes = WriteLayoutFile(ParseTable(args[1]));
        QSaveFile out(args[2]);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered) || out.write(bytes) != bytes.size()
            || !out.commit())
            throw QuillaneError(QStringLiteral("Cannot create file ") + args[2]);
    } catch (const QuillaneError &error) {
        std::fprintf(stderr, "layoutgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
