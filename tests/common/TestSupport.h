#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <optional>

#include "widgetbase/Prompts.h"

// Answers every modal question from a script and records what was asked. Installed for
// the whole run by the shared test main; a test queues answers and reads the log.
class ScriptedPrompts final : public Prompts
{
public:
    ScriptedPrompts();
    ~ScriptedPrompts() override;

    static ScriptedPrompts &instance();

    // What was shown, in order: "Inform: text", "Confirm: caption: question", ...
    QStringList log;
    std::deque<bool> confirmAnswers;             // default when empty: false (No)
    std::deque<int> yesNoCancelAnswers;          // default when empty: -1
    std::deque<int> choiceAnswers;               // button numbers; default when empty: -1
    std::deque<std::optional<QString>> openAnswers;  // default when empty: cancelled
    std::deque<std::optional<QString>> saveAnswers;  // default when empty: cancelled
    std::deque<std::optional<FontChoice>> fontAnswers;
    std::deque<std::optional<QString>> folderAnswers; // default when empty: cancelled
    QList<FileDialogRequest> fileRequests;
    // Each answers one runDialog: it may work the dialog's controls and returns the
    // result. Default when empty: Rejected. The log gets "Dialog: <window title>".
    std::deque<std::function<int(QDialog &)>> dialogAnswers;

    void reset();

    void inform(QWidget *parent, const QString &text) override;
    bool confirm(QWidget *parent, const QString &question, const QString &caption) override;
    void error(QWidget *parent, const QString &text) override;
    // Logged as "Warn: caption: text".
    void warn(QWidget *parent, const QString &text, const QString &caption) override;
    int yesNoCancel(QWidget *parent, const QString &question, const QString &caption) override;
    // Logged as "Choose: caption: question [first|second|...]".
    int choose(QWidget *parent, const QString &question, const QString &caption,
               const QStringList &buttons) override;
    std::optional<QString> openFileName(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<QString> saveFileName(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &initial) override;
    std::optional<QString> chooseFolder(QWidget *parent, const FileDialogRequest &request) override;
    int runDialog(QDialog &dialog) override;
};

// A program folder of its own for one test: the preferences, the layout file and the
// untitled pages go there.
class ScopedProgramDirectory
{
public:
    ScopedProgramDirectory();
    ~ScopedProgramDirectory();
    QString filePath() const; // with trailing "/"
    QString file(const QString &name) const { return filePath() + name; }

private:
    QTemporaryDir m_dir;
};

// Sets an environment variable for one test and puts the old value back.
class ScopedVariable
{
public:
    ScopedVariable(const char *name, const QString &value);
    ~ScopedVariable();
    ScopedVariable(const ScopedVariable &) = delete;
    ScopedVariable &operator=(const ScopedVariable &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

// Folder of the checked-in test fixtures.
QString testDataPath(const QString &relative);

// What a command-line program printed and how it ended (-2 when it crashed or hung).
struct ToolRun
{
    int exitCode = -1;
    QString out;
    QString err;
};
ToolRun runProgram(const QString &program, const QStringList &args);

// The whole file, or nothing when it cannot be read.
QByteArray readFileBytes(const QString &path);
// Replaces the file with the bytes; the test fails when the file cannot be written.
void writeFileBytes(const QString &path, const QByteArray &bytes);
