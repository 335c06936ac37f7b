/*
 * Implements the Prompts indirection: current() returns the installed Prompts or, when none is
 * installed, a static DialogPrompts that shows real Qt dialogs. Each DialogPrompts method builds a
 * modal message box or file dialog, parented to the given window or else the active one. Message
 * boxes and the font dialog are centred with centerWindow before exec. The base class gives the
 * fallbacks: warn reports as error, choose answers -1 and chooseFolder answers as cancelled. The
 * free inform and confirm go through current() without a parent.
 */
#include "widgetbase/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

#include "widgetbase/CenterWindow.h"
#include "widgetbase/FontChoiceDialog.h"
#include "platform/Identity.h"

namespace {

// Null means the default. install only stores the pointer, so the caller must keep its object
// alive while it is installed.
Prompts *&installed()
{
    static Prompts *prompts = nullptr;
    return prompts;
}

QWidget *parentOrActive(QWidget *parent)
{
    return parent ? parent : QApplication::activeWindow();
}

int runBox(QMessageBox &box)
{
    centerWindow(&box);
    return box.exec();
}

} // namespace

Prompts &Prompts::current()
{
    // A function-local static, built on the first call and used whenever nothing is installed.
    static DialogPrompts dialogs;
    return installed() ? *installed() : dialogs;
}

void Prompts::install(Prompts *prompts)
{
    installed() = prompts;
}

void DialogPrompts::inform(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text,
                    QMessageBox::Ok, parentOrActive(parent));
    runBox(box);
}

bool DialogPrompts::confirm(QWidget *parent, const QString &question, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption, question,
                    QMessageBox::Yes | QMessageBox::No, parentOrActive(parent));
    return runBox(box) == QMessageBox::Yes;
}

void DialogPrompts::error(QWidget *parent, const QString &text)
{
    // The product's name: the program file's name (the application name Qt falls back on)
    // means nothing to the user.
    QMessageBox box(QMessageBox::Critical, ApplicationName, text,
                    QMessageBox::Ok, parentOrActive(parent));
    runBox(box);
}

void Prompts::warn(QWidget *parent, const QString &text, const QString &)
{
    error(parent, text);
}

void DialogPrompts::warn(QWidget *parent, const QString &text, const QString &caption)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parentOrActive(parent));
    runBox(box);
}

int DialogPrompts::yesNoCancel(QWidget *parent, const QString &question, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption, question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    parentOrActive(parent));
    const int answer = runBox(box);
    // Escape or closing the box gives Cancel, and any answer other than Yes or No maps to -1.
    return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 0 : -1;
}

int Prompts::choose(QWidget *, const QString &, const QString &, const QStringList &)
{
    return -1;
}

int DialogPrompts::choose(QWidget *parent, const QString &question, const QString &caption,
                          const QStringList &buttons)
{
    QMessageBox box(QMessageBox::Question, caption, question, QMessageBox::NoButton, parentOrActive(parent));
    QList<QAbstractButton *> added;
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The first button accepts, the last rejects and the ones between are actions. A single
        // button is first at index 0, takes AcceptRole, and also becomes the escape button.
        const auto role = i == 0 ? QMessageBox::AcceptRole
                          : i == buttons.size() - 1 ? QMessageBox::RejectRole : QMessageBox::ActionRole;
        added.append(box.addButton(buttons.at(i), role));
    }
    if (!added.isEmpty()) {
        box.setDefaultButton(qobject_cast<QPushButton *>(added.constFirst()));
        box.setEscapeButton(added.constLast());
    }
    runBox(box);
    // Escape clicks the escape button, so it yields the last index. A click on no added button, or
    // an empty button list, yields -1.
    return int(added.indexOf(box.clickedButton()));
}

namespace {
std::optional<QString> runFileDialog(QWidget *parent, const FileDialogRequest &request,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parentOrActive(parent), request.title, request.directory, request.filter);
    dialog.setAcceptMode(mode);
    // Opening needs an existing file, while saving accepts any name.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // Cancelling or selecting nothing gives no name; otherwise the first selected file is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
} // namespace

std::optional<QString> DialogPrompts::openFileName(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> DialogPrompts::saveFileName(QWidget *parent, const FileDialogRequest &request)
{
    return runFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<FontChoice> DialogPrompts::chooseFont(QWidget *parent, const FontChoice &initial)
{
    FontChoiceDialog dialog(initial, parentOrActive(parent));
    centerWindow(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // choice() is read after exec, while the dialog still exists.
    return dialog.choice();
}

std::optional<QString> Prompts::chooseFolder(QWidget *, const FileDialogRequest &)
{
    return std::nullopt;
}

std::optional<QString> DialogPrompts::chooseFolder(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(parentOrActive(parent), request.title, request.directory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

int DialogPrompts::runDialog(QDialog &dialog)
{
    // Only runs the dialog; any centring is left to the caller.
    return dialog.exec();
}

void inform(const QString &text)
{
    Prompts::current().inform(nullptr, text);
}

bool confirm(const QString &question, const QString &caption)
{
    return Prompts::current().confirm(nullptr, question, caption);
}
