/*
 * Routes message boxes, file and folder pickers and the font choice through a replaceable Prompts
 * object. Current() returns what Install put in place, otherwise one static DialogPrompts.
 * DialogPrompts runs modal Qt dialogs parented on the given widget or the active window, and
 * centres its message boxes and font dialog first. Each picker returns std::nullopt when
 * cancelled. The free Inform and Confirm pass no parent.
 */
#include "platform/Prompts.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/CenterForm.h"
#include "platform/FontChoiceDialog.h"
#include "platform/Identity.h"

namespace {

// A reference to the pointer, so Install can overwrite it; the object is not owned here, and null
// means the dialog implementation.
Prompts *&Installed()
{
    static Prompts *prompts = nullptr;
    return prompts;
}

QWidget *ParentOrActive(QWidget *parent)
{
    // With neither a parent nor an active window the dialog has no parent.
    return parent ? parent : QApplication::activeWindow();
}

// Centres the box before exec(); the result is the standard button that closed it.
int RunBox(QMessageBox &box)
{
    CenterForm(&box);
    return box.exec();
}

} // namespace

Prompts &Prompts::Current()
{
    static DialogPrompts dialogs;
    // The installed object must outlive its use; Install(nullptr) returns to the dialogs.
    return Installed() ? *Installed() : dialogs;
}

void Prompts::Install(Prompts *prompts)
{
    Installed() = prompts;
}

void DialogPrompts::Inform(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QStringLiteral("Information"), text,
                    QMessageBox::Ok, ParentOrActive(parent));
    RunBox(box);
}

bool DialogPrompts::Confirm(QWidget *parent, const QString &question, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption, question,
                    QMessageBox::Yes | QMessageBox::No, ParentOrActive(parent));
    // Anything other than Yes counts as false.
    return RunBox(box) == QMessageBox::Yes;
}

void DialogPrompts::Error(QWidget *parent, const QString &text)
{
    // The product's name: the program file's name (the application name Qt falls back on)
    // means nothing to the user.
    QMessageBox box(QMessageBox::Critical, GlobalApplicationName, text,
                    QMessageBox::Ok, ParentOrActive(parent));
    RunBox(box);
}

int DialogPrompts::YesNoCancel(QWidget *parent, const QString &question, const QString &caption)
{
    QMessageBox box(QMessageBox::Question, caption, question,
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                    ParentOrActive(parent));
    const int answer = RunBox(box);
    // Maps Yes to 1, No to 0, and Cancel or any other close to -1.
    return answer == QMessageBox::Yes ? 1 : answer == QMessageBox::No ? 0 : -1;
}

namespace {
std::optional<QString> RunFileDialog(QWidget *parent, const FileDialogRequest &request,
                                     QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(ParentOrActive(parent), request.title, request.directory, request.filter);
    dialog.setAcceptMode(mode);
    // Opening accepts only an existing file; saving accepts any name, new or existing.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    // Overwrite confirmation stays on unless the request turns it off.
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);
    // A cancelled dialog and an empty selection both give nullopt; only the first selected file is
    // returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
} // namespace

std::optional<QString> DialogPrompts::OpenFileName(QWidget *parent, const FileDialogRequest &request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> DialogPrompts::SaveFileName(QWidget *parent, const FileDialogRequest &request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

std::optional<FontChoice> DialogPrompts::ChooseFont(QWidget *parent, const FontChoice &initial)
{
    FontChoiceDialog dialog(initial, ParentOrActive(parent));
    CenterForm(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.Choice();
}

// The base default: a Prompts subclass that does not override it reports every folder choice as
// cancelled.
std::optional<QString> Prompts::ChooseFolder(QWidget *, const FileDialogRequest &)
{
    return std::nullopt;
}

std::optional<QString> DialogPrompts::ChooseFolder(QWidget *parent, const FileDialogRequest &request)
{
    QFileDialog dialog(ParentOrActive(parent), request.title, request.directory);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

int DialogPrompts::RunDialog(QDialog &dialog)
{
    // Unlike the message boxes, this dialog is not centred here; callers do that before handing it
    // over.
    return dialog.exec();
}

void Inform(const QString &text)
{
    // Goes through Current(), so an installed Prompts receives these calls too.
    Prompts::Current().Inform(nullptr, text);
}

bool Confirm(const QString &question, const QString &caption)
{
    return Prompts::Current().Confirm(nullptr, question, caption);
}
