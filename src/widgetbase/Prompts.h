#pragma once

#include <QFont>
#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

class QDialog;
class QWidget;

// Every modal question the program asks goes through the one installed Prompts object,
// so that tests can answer without a display and without waiting. The default answers
// with real dialogs.
struct FileDialogRequest
{
    QString title;
    QString directory;
    QString fileName;      // proposed name (save) or empty
    QString filter;        // e.g. "Label Page File (*.QLN)"
    QString defaultSuffix; // without dot
    bool confirmOverwrite = true;
};

struct FontChoice
{
    QFont font;
    QColor color;
};

class Prompts
{
public:
    virtual ~Prompts() = default;
    virtual void inform(QWidget *parent, const QString &text) = 0;
    virtual bool confirm(QWidget *parent, const QString &question, const QString &caption) = 0;
    // Any other message box: the error report, the close-time question, warnings.
    virtual void error(QWidget *parent, const QString &text) = 0;
    // What stands in the way of a command, told in a warning box under the command's
    // caption (a list that cannot be read, a file not chosen), for the user to put right.
    // A Prompts that does not tell warnings apart reports it as an error.
    virtual void warn(QWidget *parent, const QString &text, const QString &caption);
    // Yes/No/Cancel; returns 1 Yes, 0 No, -1 Cancel.
    virtual int yesNoCancel(QWidget *parent, const QString &question, const QString &caption) = 0;
    // A question with buttons of its own: returns the number of the button chosen, from 0.
    // The first button is the default; Escape and closing the box choose the last. A
    // Prompts that does not ask answers -1.
    virtual int choose(QWidget *parent, const QString &question, const QString &caption,
                       const QStringList &buttons);
    virtual std::optional<QString> openFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    virtual std::optional<QString> saveFileName(QWidget *parent, const FileDialogRequest &request) = 0;
    // A font and a text colour; the dialog opens on `initial`.
    virtual std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &initial) = 0;
    // An existing folder (request's title and starting directory). A Prompts that does
    // not ask answers as if cancelled.
    virtual std::optional<QString> chooseFolder(QWidget *parent, const FileDialogRequest &request);
    // Shows one of the program's own dialogs modally and returns its result
    // (QDialog::Accepted, QDialog::Rejected or the dialog's own code).
    virtual int runDialog(QDialog &dialog) = 0;

    // The installed instance (never null). Installing replaces the previous one until
    // the installer goes away; see PromptsInstaller.
    static Prompts &current();
    static void install(Prompts *prompts);
};

// The platform's real dialogs.
class DialogPrompts final : public Prompts
{
public:
    void inform(QWidget *parent, const QString &text) override;
    bool confirm(QWidget *parent, const QString &question, const QString &caption) override;
    void error(QWidget *parent, const QString &text) override;
    void warn(QWidget *parent, const QString &text, const QString &caption) override;
    int yesNoCancel(QWidget *parent, const QString &question, const QString &caption) override;
    int choose(QWidget *parent, const QString &question, const QString &caption,
               const QStringList &buttons) override;
    std::optional<QString> openFileName(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<QString> saveFileName(QWidget *parent, const FileDialogRequest &request) override;
    std::optional<FontChoice> chooseFont(QWidget *parent, const FontChoice &initial) override;
    std::optional<QString> chooseFolder(QWidget *parent, const FileDialogRequest &request) override;
    int runDialog(QDialog &dialog) override;
};

// Modal message box with the caption "Information", the information icon and OK.
void inform(const QString &text);
// Yes/No message box with the question icon; true exactly when Yes is chosen.
bool confirm(const QString &question, const QString &caption);
