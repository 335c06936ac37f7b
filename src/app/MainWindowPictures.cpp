/*
 * Lets the user put a picture from a file into the label being edited, or resize the selected
 * picture through a dialog. The file's size is checked before and after reading, and any refusal
 * is shown as an error message.
 */
#include "app/MainWindow.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "widgetbase/Prompts.h"
#include "platform/QuillaneError.h"
#include "richtext/LabelPicture.h"
#include "richtexteditor/PictureSizeDialog.h"
#include "richtexteditor/RichTextEditor.h"

namespace {

// The file's bytes, refused before reading when the file is larger than any picture the
// program takes.
QByteArray readPictureFile(const QString &path)
{
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly))
        throw QuillaneError(QStringLiteral("Cannot open %1.").arg(name));
    // Checked before reading, so an oversized file is never loaded; shifting the byte count right
    // by 20 gives the limit in whole megabytes.
    if (file.size() > LabelPicture::MaxEncodedBytes)
        throw QuillaneError(QStringLiteral("%1 is too large: pictures can be at most %2 MB.")
                                .arg(name)
                                .arg(LabelPicture::MaxEncodedBytes >> 20));
    // At most one byte past the limit is read, so a file that grew after the size check comes back
    // longer than the limit rather than cut to it.
    const QByteArray bytes = file.read(LabelPicture::MaxEncodedBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw QuillaneError(QStringLiteral("Cannot read %1.").arg(name));
    return bytes;
}

} // namespace

void MainWindow::insertPictureFromFile()
{
    if (!isEditorShown())
        return;
    FileDialogRequest request;
    request.title = QStringLiteral("Insert Picture");
    request.directory = m_pictureFolder;
    // With no folder remembered from an earlier insert, the dialog opens in the user's pictures
    // folder, or in the home folder when that does not exist.
    if (request.directory.isEmpty()) {
        const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
        request.directory = QDir(pictures).exists() ? pictures : QDir::homePath();
    }
    request.filter = QStringLiteral("Pictures (*.png *.jpg *.jpeg *.svg);;All Files (*)");
    request.confirmOverwrite = false;
    const std::optional<QString> path = Prompts::current().openFileName(this, request);
    // Focus goes back to the editor whether or not a file was chosen.
    m_editor->setFocus();
    if (!path)
        return;
    // Remembered even when the file is then refused.
    m_pictureFolder = QFileInfo(*path).absolutePath();
    LabelPicture picture;
    try {
        // The editor's text width and height, in twips, are the bounds the picture is fitted to.
        picture = LabelPicture::fromFileBytes(readPictureFile(*path), *path,
                                              QSize(m_editor->textWidthTwips(), m_editor->textHeightTwips()));
    } catch (const QuillaneError &error) {
        Prompts::current().error(this, error.message());
        return;
    }
    // Made to fit the label; with text beside or above it, the height check may still
    // refuse it, with a beep.
    m_editor->insertPicture(picture);
}

void MainWindow::changePictureSize()
{
    const std::optional<LabelPicture> picture = m_editor->selectedPicture();
    if (!isEditorShown() || !picture)
        return;
    PictureSizeDialog dialog(this, picture->widthTwips, picture->heightTwips);
    const int result = Prompts::current().runDialog(dialog);
    m_editor->setFocus();
    if (result != QDialog::Accepted)
        return;
    m_editor->resizeSelectedPicture(dialog.widthTwips(), dialog.heightTwips());
}
