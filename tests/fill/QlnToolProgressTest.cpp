#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "common/TestSupport.h"
#include "printing/PrintTestSupport.h"

namespace {

const QString Program = QStringLiteral(QLNTOOL_PATH);

QString shellQuoted(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("'\\''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// qlntool with a pseudo-terminal for its standard output and error, through script(1)
// of util-linux; what the terminal showed comes on the process's standard output.
void startOnTerminal(QProcess &process, const QStringList &args)
{
    QString command = QStringLiteral("exec ") + shellQuoted(Program);
    for (const QString &arg : args)
        command += QLatin1Char(' ') + shellQuoted(arg);
    process.start(QStringLiteral("script"), {QStringLiteral("-qefc"), command, QStringLiteral("/dev/null")});
}

class QlnToolProgress : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("script")).isEmpty())
            GTEST_SKIP() << "script(1) of util-linux is missing";
        model = dir.filePath(QStringLiteral("model.QLN"));
        writeFileBytes(dir.filePath(QStringLiteral("model.rtf")),
                       "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 \\'abName\\'bb\\par \\'abCity\\'bb}");
        const ToolRun made = runProgram(Program, {QStringLiteral("make"), model, QStringLiteral("--layout"),
                                                  QStringLiteral("Address 1\" x 2-5/8\", 30/sheet (5160, 8160, 5260, 5960)"),
                                                  QStringLiteral("--cell"),
                                                  QStringLiteral("1=@") + dir.filePath(QStringLiteral("model.rtf"))});
        ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    }
    // A list of count addresses.
    QString list(int count)
    {
        QByteArray bytes = "Name,City\n";
        for (int n = 1; n <= count; ++n)
            bytes += "Person " + QByteArray::number(n) + ",Town " + QByteArray::number(n % 97) + '\n';
        const QString path = dir.filePath(QStringLiteral("list%1.csv").arg(count));
        writeFileBytes(path, bytes);
        return path;
    }
    QStringList fillArgs(const QString &listPath, const QString &pdf) const
    {
        return {QStringLiteral("fill"), model, QStringLiteral("--list"), listPath, QStringLiteral("--pdf"), pdf};
    }
    // Files of the folder other than the inputs.
    QStringList outputs() const
    {
        QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
        files.removeIf([](const QString &name) {
            return name.endsWith(QStringLiteral(".csv")) || name.startsWith(QStringLiteral("model."));
        });
        return files;
    }

    QTemporaryDir dir;
    QString model;
};

// On a terminal one line counts the sheets up, rewritten in place and cleared at the
// end; into a pipe, or with --quiet, nothing.
TEST_F(QlnToolProgress, ShowsOneUpdatingLineOnlyOnATerminal)
{
    const QString addresses = list(300);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    const QString summary = QStringLiteral("filled 300 label(s) on 10 sheet(s), starting at label 1; printed 1 copy to ");

    const ToolRun piped = runProgram(Program, fillArgs(addresses, pdf));
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_EQ(piped.err, QString());
    EXPECT_EQ(piped.out, summary + pdf + QLatin1Char('\n'));

    const struct
    {
        const char *name;
        QStringList extra;
        bool progress;
    } cases[] = {{"a terminal", {}, true}, {"a terminal, --quiet", {QStringLiteral("--quiet")}, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(pdf);
        QProcess terminal;
        startOnTerminal(terminal, fillArgs(addresses, pdf) + c.extra);
        ASSERT_TRUE(terminal.waitForFinished(30000));
        ASSERT_EQ(terminal.exitCode(), 0) << terminal.readAllStandardError().constData();
        const QString shown = QString::fromUtf8(terminal.readAllStandardOutput());
        EXPECT_EQ(pdfPageSizes(pdf).size(), 10u);
        if (!c.progress) {
            EXPECT_EQ(shown, summary + pdf + QStringLiteral("\r\n"));
            continue;
        }
        // The first sheet and the last always show; the line is then cleared and the
        // summary starts at its beginning.
        EXPECT_TRUE(shown.startsWith(QStringLiteral("\rqlntool: sheet 1 of 10 (10%)\x1b[K"))) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(QStringLiteral("\rqlntool: sheet 10 of 10 (100%)\x1b[K\r\x1b[K") + summary + pdf
                                   + QStringLiteral("\r\n")))
            << shown.toStdString();
        EXPECT_FALSE(shown.contains(QLatin1Char('\n')) && shown.indexOf(QLatin1Char('\n')) < shown.indexOf(summary))
            << "the progress is one line";
    }
    EXPECT_EQ(outputs(), QStringList{QStringLiteral("out.pdf")});
}

// Ctrl+C on the terminal of a long fill: the run stops after its sheet, says so, and
// leaves no file under the PDF's name nor its scratch file.
TEST_F(QlnToolProgress, CtrlCLeavesNoPdf)
{
    const QString addresses = list(20000);
    const QString pdf = dir.filePath(QStringLiteral("big.pdf"));
    QProcess terminal;
    startOnTerminal(terminal, fillArgs(addresses, pdf));
    ASSERT_TRUE(terminal.waitForStarted(10000));
    QByteArray shown;
    const QDeadlineTimer deadline(60000);
    while (!shown.contains("qlntool: sheet") && !deadline.hasExpired() && terminal.state() == QProcess::Running) {
        terminal.waitForReadyRead(100);
        shown += terminal.readAllStandardOutput();
    }
    ASSERT_TRUE(shown.contains("qlntool: sheet")) << shown.constData();
    terminal.write("\x03"); // the terminal's interrupt character: SIGINT to qlntool
    ASSERT_TRUE(terminal.waitForFinished(30000));
    shown += terminal.readAllStandardOutput();
    EXPECT_EQ(terminal.exitCode(), 130) << shown.constData();
    const QByteArray message = "qlntool: interrupted; nothing was written to " + pdf.toUtf8();
    EXPECT_TRUE(shown.contains(message)) << shown.constData();
    EXPECT_EQ(outputs(), QStringList());
}

} // namespace
