/*
 * ScriptedPrompts stands in for every modal prompt: each call appends a line of fixed form to log
 * and answers from its own queue, oldest first, with a fixed fallback once that queue is empty. A
 * file-scope pointer makes the live object reachable through instance(). ScopedProgramDirectory
 * and ScopedVariable change process-wide state when built and put it back when destroyed. The free
 * functions run an external program, read a file, and write one under gtest assertions.
 */
#include "common/TestSupport.h"

#include <QDialog>
#include <QFile>

#include <gtest/gtest.h>
#include <QProcess>

#include "platform/Identity.h"

namespace {
ScriptedPrompts *g_instance = nullptr;

// An empty queue gives the fallback instead of failing, so a test queues answers only for the
// prompts it cares about.
template <typename T>
T take(std::deque<T> &queue, T fallback)
{
    if (queue.empty())
        return fallback;
    T value = queue.front();
    queue.pop_front();
    return value;
}
} // namespace

ScriptedPrompts::ScriptedPrompts()
{
    // instance() dereferences this pointer, so it may be called only while an object lives.
    g_instance = this;
    Prompts::install(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::install(nullptr);
    g_instance = nullptr;
}

ScriptedPrompts &ScriptedPrompts::instance()
{
    return *g_instance;
}

// Clears every queue, the log and the recorded file requests, so a test does not see what earlier
// tests left on the one instance that main installs.
void ScriptedPrompts::reset()
{
    log.clear();
    confirmAnswers.clear();
    yesNoCancelAnswers.clear();
    choiceAnswers.clear();
    openAnswers.clear();
    saveAnswers.clear();
    fontAnswers.clear();
    folderAnswers.clear();
    fileRequests.clear();
    dialogAnswers.clear();
}

void ScriptedPrompts::inform(QWidget *, const QString &text)
{
    log.append(QStringLiteral("Inform: ") + text);
}

bool ScriptedPrompts::confirm(QWidget *, const QString &question, const QString &caption)
{
    log.append(QStringLiteral("Confirm: ") + caption + QStringLiteral(": ") + question);
    return take(confirmAnswers, false);
}

void ScriptedPrompts::error(QWidget *, const QString &text)
{
    log.append(QStringLiteral("Error: ") + text);
}

void ScriptedPrompts::warn(QWidget *, const QString &text, const QString &caption)
{
    log.append(QStringLiteral("Warn: ") + caption + QStringLiteral(": ") + text);
}

int ScriptedPrompts::yesNoCancel(QWidget *, const QString &question, const QString &caption)
{
    log.append(QStringLiteral("YesNoCancel: ") + caption + QStringLiteral(": ") + question);
    return take(yesNoCancelAnswers, -1);
}

int ScriptedPrompts::choose(QWidget *, const QString &question, const QString &caption,
                            const QStringList &buttons)
{
    log.append(QStringLiteral("Choose: ") + caption + QStringLiteral(": ") + question + QStringLiteral(" [")
               + buttons.join(QLatin1Char('|')) + QLatin1Char(']'));
    return take(choiceAnswers, -1);
}

std::optional<QString> ScriptedPrompts::openFileName(QWidget *, const FileDialogRequest &request)
{
    log.append(QStringLiteral("Open: ") + request.title);
    fileRequests.append(request);
    return take(openAnswers, std::optional<QString>());
}

std::optional<QString> ScriptedPrompts::saveFileName(QWidget *, const FileDialogRequest &request)
{
    log.append(QStringLiteral("Save: ") + request.title);
    fileRequests.append(request);
    return take(saveAnswers, std::optional<QString>());
}

std::optional<FontChoice> ScriptedPrompts::chooseFont(QWidget *, const FontChoice &)
{
    log.append(QStringLiteral("Font"));
    return take(fontAnswers, std::optional<FontChoice>());
}

std::optional<QString> ScriptedPrompts::chooseFolder(QWidget *, const FileDialogRequest &request)
{
    log.append(QStringLiteral("Folder: ") + request.title);
    fileRequests.append(request);
    return take(folderAnswers, std::optional<QString>());
}

ScopedProgramDirectory::ScopedProgramDirectory()
{
    // The temporary folder is removed with m_dir only after the destructor has reset the program
    // directory.
    setProgramDirectory(m_dir.path());
}

ScopedProgramDirectory::~ScopedProgramDirectory()
{
    setProgramDirectory(QString());
}

QString ScopedProgramDirectory::filePath() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString testDataPath(const QString &relative)
{
    // With QUILLANE_TEST_DATA unset, the result is "/" followed by relative.
    return qEnvironmentVariable("QUILLANE_TEST_DATA") + QLatin1Char('/') + relative;
}

int ScriptedPrompts::runDialog(QDialog &dialog)
{
    log.append(QStringLiteral("Dialog: ") + dialog.windowTitle());
    // With no queued answer the dialog is rejected without being run.
    if (dialogAnswers.empty())
        return QDialog::Rejected;
    // The answer leaves the queue before it runs, so a nested runDialog inside it takes the next
    // queued answer.
    auto answer = std::move(dialogAnswers.front());
    dialogAnswers.pop_front();
    return answer(dialog);
}

ToolRun runProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    // Waits up to 60 seconds; a timeout or an abnormal end gives exit code -2, and whatever output
    // was read is still returned.
    const bool finished = process.waitForFinished(60000);
    return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QByteArray readFileBytes(const QString &path)
{
    QFile file(path);
    // An unreadable or missing file gives an empty array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // ASSERT_ returns only from this helper, so the calling test runs on after a failed write
    // unless it checks for a fatal failure.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Whether the variable existed, and its old value, are captured in the initializer list before the
// body overwrites them.
ScopedVariable::ScopedVariable(const char *name, const QString &value)
    : m_name(name)
    , m_had(qEnvironmentVariableIsSet(name))
    , m_old(qgetenv(name))
{
    qputenv(name, value.toLocal8Bit());
}

ScopedVariable::~ScopedVariable()
{
    // A variable that was unset is removed again rather than left empty, so
    // qEnvironmentVariableIsSet sees its original state.
    if (m_had)
        qputenv(m_name, m_old);
    else
        qunsetenv(m_name);
}
