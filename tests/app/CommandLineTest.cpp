// The program as a process: its command line, a page named on it, and a page a second
// copy hands to the first through the single-instance channel.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <vector>

#include "common/TestSupport.h"
#include "platform/Identity.h"
#include "platform/ProfileFile.h"
#include "richtext/RichText.h"
#include "page/LabelPageFile.h"
#include "page/LayoutTable.h"

namespace {

// A copy of the program and a user of its own under a scratch folder: its own home,
// config, runtime and temporary folders, so that its single-instance lock and socket meet
// no other copy. Portable: the program folder holds everything. Installed: laid out as
// the package installs it.
class ProgramCopy
{
public:
    explicit ProgramCopy(bool installed)
        : m_installed(installed)
    {
        const QString folder = installed ? path(QStringLiteral("usr/bin")) : path(QStringLiteral("labels"));
        const QString data = installed ? path(QStringLiteral("usr/share/quillane")) : folder;
        for (const QString &made : {folder, data, path(QStringLiteral("home")), path(QStringLiteral("run")),
                                    path(QStringLiteral("tmp")), path(QStringLiteral("pages"))})
            QDir().mkpath(made);
        QFile::setPermissions(path(QStringLiteral("run")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                | QFileDevice::ExeOwner);
        m_program = folder + QStringLiteral("/quillane");
        QFile::copy(QStringLiteral(QUILLANE_PATH), m_program);
        QFile::setPermissions(m_program, QFile::permissions(m_program) | QFileDevice::ExeOwner);
        QFile::copy(QStringLiteral(LAYOUT_FILE), data + QStringLiteral("/QLNML.LLO"));
        m_ini = installed ? path(QStringLiteral("home/.config/quillane/QLNML.ini")) : folder + QStringLiteral("/QLNML.ini");

        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
        m_environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
    }

    QString path(const QString &relative) const { return m_root.path() + QLatin1Char('/') + relative; }
    const QString &program() const { return m_program; }
    const QString &ini() const { return m_ini; }

    // A page with the text in label 1, in the folder "pages".
    QString page(const QString &name, const QString &text) const
    {
        const LabelLayout layout = loadLayoutFile(QStringLiteral(LAYOUT_FILE)).layout(1);
        const RichText label = RichText::fromPlainText(text);
        const QString file = path(QStringLiteral("pages/")) + name;
        std::vector<const RichText *> cells(std::size_t(layout.cellCount()), nullptr);
        cells[0] = &label;
        LabelPageFile::saveBytes(file, LabelPageFile::write(layout, cells));
        return file;
    }

    void start(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(m_environment);
        process.setWorkingDirectory(path(QStringLiteral("pages")));
        process.start(m_program, arguments);
        process.waitForStarted(10000);
    }

    // The newest entry of the recent-files list, written after every page opened.
    QString recentFile() const
    {
        return ProfileFile(m_ini).readString(QStringLiteral("MRU"), QStringLiteral("F0"), QString());
    }
    // Waits (up to 30 s: the machine may be busy) for the program to open the file.
    bool waitUntilOpened(QProcess &process, const QString &file) const
    {
        for (int i = 0; i < 300 && recentFile() != file; ++i) {
            if (process.state() != QProcess::Running)
                return false;
            process.waitForFinished(100);
        }
        return recentFile() == file;
    }

private:
    QTemporaryDir m_root;
    bool m_installed;
    QString m_program;
    QString m_ini;
    QProcessEnvironment m_environment;
};

TEST(CommandLine, HelpVersionAndWrongArguments)
{
    // --help and --version need no display at all.
    QProcessEnvironment noDisplay = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        noDisplay.remove(QLatin1String(name));
    const struct
    {
        QStringList arguments;
        int exitCode;
        const char *out;
        const char *err;
    } cases[] = {
        {{QStringLiteral("--help")}, 0, "Usage: quillane [OPTION]... [FILE.QLN]", ""},
        {{QStringLiteral("-h")}, 0, "Exit status: 0 ok, 2 bad command line.", ""},
        {{QStringLiteral("--version")}, 0, "quillane 2.8b\n", ""},
        {{QStringLiteral("--frobnicate")}, 2, "", "quillane: unknown option --frobnicate\n"},
        // Qt's own options are Qt's: only the unknown one is named.
        {{QStringLiteral("-platform"), QStringLiteral("offscreen"), QStringLiteral("-x")}, 2, "",
         "quillane: unknown option -x\n"},
        {{QStringLiteral("a.QLN"), QStringLiteral("b.QLN")}, 2, "", "quillane: one label page file at a time: b.QLN\n"},
    };
    for (const auto &c : cases) {
        QProcess process;
        if (c.exitCode == 0)
            process.setProcessEnvironment(noDisplay);
        process.start(QStringLiteral(QUILLANE_PATH), c.arguments);
        ASSERT_TRUE(process.waitForFinished(30000)) << c.arguments.join(QLatin1Char(' ')).toStdString();
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        const QString err = QString::fromUtf8(process.readAllStandardError());
        SCOPED_TRACE(c.arguments.join(QLatin1Char(' ')).toStdString() + ": " + err.toStdString());
        EXPECT_EQ(process.exitCode(), c.exitCode);
        EXPECT_TRUE(out.contains(QLatin1String(c.out))) << out.toStdString();
        // (Qt may warn about the environment first.)
        if (*c.err)
            EXPECT_TRUE(err.contains(QLatin1String(c.err)));
        else
            EXPECT_TRUE(err.isEmpty());
    }
}

TEST(CommandLine, TheFileNamedOpensAndASecondCopyHandsItsFileToTheFirst)
{
    const ProgramCopy copy(false);
    const QString alpha = copy.page(QStringLiteral("Alpha.QLN"), QStringLiteral("Alpha"));
    const QString bravo = copy.page(QStringLiteral("Bravo.QLN"), QStringLiteral("Bravo"));
    QProcess first;
    copy.start(first, {alpha});
    ASSERT_TRUE(copy.waitUntilOpened(first, alpha)) << first.readAllStandardError().toStdString();

    // Named relative to the second copy's working folder.
    QProcess second;
    copy.start(second, {QStringLiteral("Bravo.QLN")});
    ASSERT_TRUE(second.waitForFinished(30000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(copy.waitUntilOpened(first, bravo)) << first.readAllStandardError().toStdString();
    // The list is written key by key: the older page follows the newer one.
    QString older;
    for (int i = 0; i < 50 && older != alpha; ++i) {
        first.waitForFinished(100);
        older = ProfileFile(copy.ini()).readString(QStringLiteral("MRU"), QStringLiteral("F1"), QString());
    }
    EXPECT_EQ(older, alpha);
    EXPECT_EQ(first.state(), QProcess::Running);
    first.terminate();
    first.waitForFinished(5000);
}

TEST(CommandLine, AnInstalledCopyKeepsItsPreferencesInTheUsersConfigFolder)
{
    const ProgramCopy copy(true);
    const QString alpha = copy.page(QStringLiteral("Alpha.QLN"), QStringLiteral("Alpha"));
    QProcess program;
    copy.start(program, {alpha});
    ASSERT_TRUE(copy.waitUntilOpened(program, alpha)) << program.readAllStandardError().toStdString();
    EXPECT_TRUE(QFile::exists(copy.path(QStringLiteral("home/.config/quillane/QLNML.ini"))));
    EXPECT_FALSE(QFile::exists(copy.path(QStringLiteral("usr/bin/QLNML.ini"))));
    program.terminate();
    program.waitForFinished(5000);
}

} // namespace
