#include "app/MainWindow.h"

#include <QDialog>

#include "widgetbase/Prompts.h"
#include "richtexteditor/BarcodeDialog.h"
#include "richtexteditor/RichTextEditor.h"

void MainWindow::insertBarcode()
{
    if (!isEditorShown())
        return;
    // A new barcode starts as the last one inserted, without its data.
    Barcode start = m_lastBarcode;
    start.data.clear();
    BarcodeDialog dialog(this, start, false);
    dialog.setAvailableSize(QSize(m_editor->textWidthTwips(), m_editor->textHeightTwips()));
    const int result = Prompts::current().runDialog(dialog);
    m_editor->setFocus();
    if (result != QDialog::Accepted || !dialog.isAcceptable())
        return;
    m_lastBarcode = dialog.barcode();
    // With text beside or above it, the height check may still refuse it, with a beep.
    m_editor->insertBarcode(m_lastBarcode);
}

void MainWindow::changeSelectedBarcode()
{
    const std::optional<Barcode> barcode = m_editor->selectedBarcode();
    if (!isEditorShown() || !barcode)
        return;
    BarcodeDialog dialog(this, *barcode, true);
    dialog.setAvailableSize(QSize(m_editor->textWidthTwips(), m_editor->textHeightTwips()));
    const int result = Prompts::current().runDialog(dialog);
    m_editor->setFocus();
    if (result != QDialog::Accepted || !dialog.isAcceptable())
        return;
    m_editor->replaceSelectedBarcode(dialog.barcode());
}

void MainWindow::onEditorObjectDoubleClicked()
{
    if (m_editor->selectedBarcode())
        changeSelectedBarcode();
    else if (m_editor->selectedPicture())
        changePictureSize();
}
