/*
 * Runs a scheduler of the test's own in a private folder and points the process and its child
 * tools at it. The constructor writes the configuration and a PostScript printer description,
 * starts cupsd in the foreground, waits for its socket, moves LPDEST and PRINTER out of the
 * environment and points libcups at the socket. run starts a CUPS tool with that socket and no
 * default from the environment; the queue methods are built on it. Any failure is explained
 * through m_whyNot, which callers check before use. The destructor points libcups back, restores
 * the two variables and stops cupsd.
 */
#include "PrivateCupsServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>

#include <algorithm>
#include <vector>

#include <cups/cups.h>

namespace {

// cupsd and lpadmin are often installed in these folders, outside a normal user's PATH.
const QStringList SystemFolders = {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/local/sbin"),
                                   QStringLiteral("/sbin")};

QString findTool(const QString &name)
{
    const QString found = QStandardPaths::findExecutable(name);
    // PATH is searched first; the system folders only when it has no such tool.
    return found.isEmpty() ? QStandardPaths::findExecutable(name, SystemFolders) : found;
}

// A PostScript printer taking Letter and A4: a description of our own, read at once,
// where a driver of the system's would be compiled by the scheduler for seconds.
const char PrinterDescription[] =
    "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n*LanguageVersion: English\n"
    "*LanguageEncoding: ISOLatin1\n*PCFileName: \"TEST.PPD\"\n*Manufacturer: \"Test\"\n"
    "*Product: \"(Test Printer)\"\n*ModelName: \"Test Printer\"\n*ShortNickName: \"Test Printer\"\n"
    "*NickName: \"Test Printer\"\n*PSVersion: \"(3010.000) 0\"\n*LanguageLevel: \"3\"\n*ColorDevice: False\n"
    "*DefaultColorSpace: Gray\n*FileSystem: False\n*Throughput: \"1\"\n*LandscapeOrientation: Plus90\n"
    "*TTRasterizer: Type42\n"
    "*OpenUI *PageSize/Media Size: PickOne\n*OrderDependency: 10 AnySetup *PageSize\n*DefaultPageSize: Letter\n"
    "*PageSize Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageSize\n"
    "*OpenUI *PageRegion: PickOne\n*OrderDependency: 10 AnySetup *PageRegion\n*DefaultPageRegion: Letter\n"
    "*PageRegion Letter/US Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
    "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n*CloseUI: *PageRegion\n"
    "*DefaultImageableArea: Letter\n*ImageableArea Letter/US Letter: \"18 36 594 756\"\n"
    "*ImageableArea A4/A4: \"18 36 577 806\"\n*DefaultPaperDimension: Letter\n"
    "*PaperDimension Letter/US Letter: \"612 792\"\n*PaperDimension A4/A4: \"595 842\"\n";

bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    // A short write counts as failure, as does a file that cannot be opened.
    return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
}

// Distinguishes a variable that was never set (no value) from one set to an empty string.
std::optional<QByteArray> takeVariable(const char *name)
{
    if (!qEnvironmentVariableIsSet(name))
        return std::nullopt;
    QByteArray value = qgetenv(name);
    qunsetenv(name);
    return value;
}

void putBack(const char *name, const std::optional<QByteArray> &value)
{
    // A variable that was unset at start stays unset.
    if (value)
        qputenv(name, *value);
}

} // namespace

PrivateCupsServer::PrivateCupsServer()
{
    const QString cupsd = findTool(QStringLiteral("cupsd"));
    // Both tools are needed: cupsd to serve and lpadmin to make queues.
    if (cupsd.isEmpty() || findTool(QStringLiteral("lpadmin")).isEmpty()) {
        m_whyNot = QStringLiteral("cupsd and lpadmin are not installed (Debian: cups-daemon, cups-client)");
        return;
    }
    const QString root = m_dir.path();
    m_socket = root + QStringLiteral("/cups.sock");
    // These are the folders cups-files.conf names for spool, cache, state and logs.
    for (const char *folder : {"spool/tmp", "cache", "state", "log"})
        QDir(root).mkpath(QLatin1String(folder));
    // Nothing outside the folder: no network, no sharing, no printcap or pid file of the
    // machine's scheduler; anyone on the socket may do anything.
    const QString serverConf = QStringLiteral("Listen %1\nLogLevel warn\nBrowsing No\nBrowseLocalProtocols none\n"
                                              "WebInterface No\nDefaultAuthType None\n"
                                              "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                                              "<Policy default>\n<Limit All>\nOrder allow,deny\nAllow all\n</Limit>\n"
                                              "</Policy>\n")
                                   .arg(m_socket);
    // FileDevice Yes allows file: device URIs, which addQueue uses to send jobs to /dev/null.
    const QString filesConf = QStringLiteral("ServerRoot %1\nStateDir %1/state\nCacheDir %1/cache\n"
                                             "RequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                             "AccessLog %1/log/access_log\nErrorLog %1/log/error_log\n"
                                             "PageLog %1/log/page_log\nPrintcap %1/printcap\nFileDevice Yes\n")
                                  .arg(root);
    if (!m_dir.isValid() || !writeText(root + QStringLiteral("/cupsd.conf"), serverConf)
        || !writeText(root + QStringLiteral("/cups-files.conf"), filesConf)
        || !writeText(root + QStringLiteral("/printer.ppd"), QString::fromLatin1(PrinterDescription))) {
        m_whyNot = QStringLiteral("the scheduler's folder could not be made");
        return;
    }
    // Merged channels let the failure message below read all of cupsd's output at once.
    m_cupsd.setProcessChannelMode(QProcess::MergedChannels);
    // -f keeps cupsd in the foreground as this process's child, so terminate in the destructor
    // stops it; -c and -s name the two configuration files.
    m_cupsd.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                          QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!m_cupsd.waitForStarted(10000)) {
        m_whyNot = QStringLiteral("cupsd did not start: ") + m_cupsd.errorString();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // Polls every 20 ms for up to 20 s, stopping early if cupsd exits.
    while (!QFileInfo::exists(m_socket) && m_cupsd.state() == QProcess::Running && clock.elapsed() < 20000)
        QThread::msleep(20);
    if (!QFileInfo::exists(m_socket)) {
        // A brief wait lets an exiting cupsd finish writing output before it is read.
        m_cupsd.waitForFinished(100);
        QFile log(root + QStringLiteral("/log/error_log"));
        log.open(QIODevice::ReadOnly);
        m_whyNot = QStringLiteral("cupsd did not listen: ") + QString::fromLocal8Bit(m_cupsd.readAll() + log.readAll());
        return;
    }
    // Before anything asks the scheduler: libcups keeps the server it was given until told
    // another, and a default named in the environment would stand for one set here.
    m_lpdest = takeVariable("LPDEST");
    m_printer = takeVariable("PRINTER");
    cupsSetServer(m_socket.toUtf8().constData());
    // From here the destructor has a server and variables to restore.
    m_serving = true;
    // lpstat -r fails if the scheduler does not answer on the socket; run's message is kept after
    // the prefix.
    if (!run(QStringLiteral("lpstat"), {QStringLiteral("-r")}))
        m_whyNot = QStringLiteral("the scheduler does not answer: ") + m_whyNot;
}

PrivateCupsServer::~PrivateCupsServer()
{
    if (m_serving) {
        // Restored before cupsd stops so nothing goes on asking the private socket.
        cupsSetServer(nullptr); // back to the machine's scheduler
        putBack("LPDEST", m_lpdest);
        putBack("PRINTER", m_printer);
    }
    if (m_cupsd.state() == QProcess::NotRunning)
        return;
    m_cupsd.terminate();
    // cupsd gets 10 s to stop after terminate before it is killed.
    if (!m_cupsd.waitForFinished(10000)) {
        m_cupsd.kill();
        m_cupsd.waitForFinished(5000);
    }
}

std::optional<QString> PrivateCupsServer::run(const QString &tool, const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("CUPS_SERVER"), m_socket);
    // Removed so neither variable names a default that lpadmin or lpstat would prefer to the
    // private scheduler's.
    environment.remove(QStringLiteral("LPDEST"));
    environment.remove(QStringLiteral("PRINTER"));
    process.setProcessEnvironment(environment);
    process.start(findTool(tool), arguments);
    // A timeout, crash or nonzero exit code fails the call and records the command, its error
    // output and QProcess's error text in m_whyNot.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        m_whyNot = tool + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ")
                   + QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString();
        return std::nullopt;
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool PrivateCupsServer::addQueue(const QString &name)
{
    // -E enables the queue and makes it accept jobs; cupsdisable then stops it, so jobs wait in
    // the spool where waitingDocuments finds them.
    return run(QStringLiteral("lpadmin"), {QStringLiteral("-p"), name, QStringLiteral("-v"), QStringLiteral("file:/dev/null"),
                                           QStringLiteral("-P"), m_dir.filePath(QStringLiteral("printer.ppd")),
                                           QStringLiteral("-E")})
           && run(QStringLiteral("cupsdisable"), {name});
}

bool PrivateCupsServer::removeQueue(const QString &name)
{
    return bool(run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), name}));
}

bool PrivateCupsServer::setDefault(const QString &name)
{
    return bool(run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name}));
}

QStringList PrivateCupsServer::waitingDocuments(const QString &queue)
{
    // "Office-3   root   1024   Mon 14 Dec ..." for job 3, whose first document the
    // scheduler keeps as d00003-001.
    const std::optional<QString> jobs = run(QStringLiteral("lpstat"), {QStringLiteral("-o"), queue});
    // No answer from lpstat gives an empty list, as does a queue with no jobs.
    if (!jobs)
        return {};
    // The queue name is escaped so characters such as a dot match literally.
    const QRegularExpression line(QStringLiteral("^%1-(\\d+)\\s").arg(QRegularExpression::escape(queue)),
                                  QRegularExpression::MultilineOption);
    std::vector<int> numbers;
    for (auto it = line.globalMatch(*jobs); it.hasNext();)
        numbers.push_back(it.next().captured(1).toInt());
    // Job numbers rise in order of submission, so sorting lists documents in the order they were
    // printed.
    std::sort(numbers.begin(), numbers.end());
    QStringList documents;
    for (const int job : numbers)
        documents.append(m_dir.path() + QStringLiteral("/spool/d%1-001").arg(job, 5, 10, QLatin1Char('0')));
    return documents;
}
