#include "common/TestSupport.h"

#include <QDialog>
#include <QFile>

#include <gtest/gtest.h>
#include <QProcess>

#include "platform/Identity.h"

namespace {
ScriptedPrompts *g_instance = nullptr;

template <typename T>
T Take(std::deque<T> &queue, T fallback)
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
    g_instance = this;
    Prompts::Install(this);
}

ScriptedPrompts::~ScriptedPrompts()
{
    Prompts::Install(nullptr);
    g_instance = nullptr;
}

ScriptedPrompts &ScriptedPrompts::Instance()
{
    return *g_instance;
}

void ScriptedPrompts::Reset()
{
    log.clear();
    confirmAnswers.clear();
    yesNoCancelAnswers.clear();
    openAnswers.clear();
    saveAnswers.clear();
    fontAnswers.clear();
    folderAnswers.clear();
    fileRequests.clear();
    dialogAnswers.clear();
}

void ScriptedPrompts::Inform(QWidget *, const QString &text)
{
    log.append(QStringLiteral("Inform: ") + text);
}

bool ScriptedPrompts::Confirm(QWidget *, const QString &question, const QString &caption)
{
    log.append(QStringLiteral("Confirm: ") + caption + QStringLiteral(": ") + question);
    return Take(confirmAnswers, false);
}

void ScriptedPrompts::Error(QWidget *, const QString &text)
{
    log.append(QStringLiteral("Error: ") + text);
}

int ScriptedPrompts::YesNoCancel(QWidget *, const QString &question, const QString &caption)
{
    log.append(QStringLiteral("YesNoCancel: ") + caption + QStringLiteral(": ") + question);
    return Take(yesNoCancelAnswers, -1);
}

std::optional<QString> ScriptedPrompts::OpenFileName(QWidget *, const FileDialogRequest &request)
{
    log.append(QStringLiteral("Open: ") + request.title);
    fileRequests.append(request);
    return Take(openAnswers, std::optional<QString>());
}

std::optional<QString> ScriptedPrompts::SaveFileName(QWidget *, const FileDialogRequest &request)
{
    log.append(QStringLiteral("Save: ") + request.title);
    fileRequests.append(request);
    return Take(saveAnswers, std::optional<QString>());
}

std::optional<FontChoice> ScriptedPrompts::ChooseFont(QWidget *, const FontChoice &)
{
    log.append(QStringLiteral("Font"));
    return Take(fontAnswers, std::optional<FontChoice>());
}

std::optional<QString> ScriptedPrompts::ChooseFolder(QWidget *, const FileDialogRequest &request)
{
    log.append(QStringLiteral("Folder: ") + request.title);
    fileRequests.append(request);
    return Take(folderAnswers, std::optional<QString>());
}

ScopedProgramDirectory::ScopedProgramDirectory()
{
    SetProgramDirectory(m_dir.path());
}

ScopedProgramDirectory::~ScopedProgramDirectory()
{
    SetProgramDirectory(QString());
}

QString ScopedProgramDirectory::Path() const
{
    return m_dir.path() + QLatin1Char('/');
}

QString TestDataPath(const QString &relative)
{
    return qEnvironmentVariable("QUILLANE_TEST_DATA") + QLatin1Char('/') + relative;
}

int ScriptedPrompts::RunDialog(QDialog &dialog)
{
    log.append(QStringLiteral("Dialog: ") + dialog.windowTitle());
    if (dialogAnswers.empty())
        return QDialog::Rejected;
    auto answer = std::move(dialogAnswers.front());
    dialogAnswers.pop_front();
    return answer(dialog);
}

ToolRun RunProgram(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    const bool finished = process.waitForFinished(60000);
    return {finished && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

QByteArray ReadFileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFileBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}
