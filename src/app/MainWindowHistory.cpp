#include "app/MainWindow.h"

#include <QAction>
#include <QScopeGuard>

#include <algorithm>

#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "pageeditor/PagePanel.h"

// One history for the user. Its steps are the page's commands (copy to the next or to all
// labels, clearing one or all labels, a layout change) and the editor's visits to labels:
// everything done in a label between the editor's arrival and its leaving is one step,
// "Edit of Label N". While the editor is still in the label, that step is open and Undo
// and Redo first walk through the editor's own, finer steps (typing, formatting, a paste,
// a picture); when Undo has taken the last of them back, the label's step is undone as a
// whole in the same stroke, and Redo then brings all of it back at once.

PagePlace MainWindow::currentPlace() const
{
    return PagePlace{currentCell(), m_editing.open};
}

void MainWindow::endLabelEdit()
{
    m_document->endLabelEdit();
    m_editor->clearUndoHistory();
    m_editing.stepsFromStart = false;
}

bool MainWindow::editorCanStep(bool back) const
{
    return m_editing.open && m_document->isEditingLabel(currentCell())
           && (back ? m_editor->isUndoAvailable() : m_editor->isRedoAvailable());
}

void MainWindow::undo()
{
    if (editorCanStep(true))
        stepEditor(true);
    else
        applyPageStep(true);
}

void MainWindow::redo()
{
    if (editorCanStep(false))
        stepEditor(false);
    else
        applyPageStep(false);
}

void MainWindow::stepEditor(bool back)
{
    if (back)
        m_document->keepLabelEditTip();
    {
        m_editing.stepping = true;
        const auto reset = qScopeGuard([this] { m_editing.stepping = false; });
        if (back)
            m_editor->undo();
        else
            m_editor->redo();
    }
    if (back && !m_editor->isUndoAvailable() && m_editing.stepsFromStart) {
        // The label shows its text from before the step: the step is undone as a whole,
        // so that the next Undo goes on with the page and Redo brings back all of it.
        applyPageStep(true);
        return;
    }
    if (!back && !m_editor->isRedoAvailable())
        m_document->dropLabelEditTip(); // the label is at its newest text again
    m_editor->setFocus();
    updateUndoActions();
}

void MainWindow::applyPageStep(bool back)
{
    const PageHistory &history = m_document->history();
    if (back ? !history.canUndo() : !history.canRedo())
        return;
    const bool wasOverLabel = m_editing.open;
    const int caret = m_editor->caretPosition();
    const int cell = currentCell();
    // The page changes under the editor: what it shows is not written back.
    m_editing.loaded = false;
    const PagePlace place = back ? m_document->undo() : m_document->redo();
    hideEditor();
    restorePlace(place, wasOverLabel && cell == place.cell, caret);
}

// The selected label as it was, and the editor over it when it was open; back in the label
// it was in already, the caret stays where it was.
void MainWindow::restorePlace(const PagePlace &place, bool wasOverLabel, int caret)
{
    const int cell = std::clamp(place.cell, 1, std::max(1, m_document->page().labelsPerPage()));
    m_pagePanel->setSelectedCell(cell);
    m_pagePanel->requestRepaint();
    if (place.editing && isPageShown()) {
        m_pagePanel->activateCell(cell);
        if (wasOverLabel && cell == place.cell)
            m_editor->setCaretPosition(caret);
        m_editing.keepCaret(*m_editor);
    }
    updateControls();
}

void MainWindow::onHistoryChanged()
{
    // The Save and Cancel buttons show whether the page is modified: the history says so.
    updateControls();
}

void MainWindow::onDocumentCleaned()
{
    m_editor->clearUndoHistory();
    m_editing.stepsFromStart = false;
}

void MainWindow::updateUndoActions()
{
    if (!m_undoAction)
        return;
    const bool editorBack = editorCanStep(true);
    const bool editorForward = editorCanStep(false);
    const PageHistory &history = m_document->history();
    const bool canUndo = editorBack || history.canUndo();
    const bool canRedo = editorForward || history.canRedo();
    m_undoAction->setEnabled(canUndo);
    m_undoAction->setText(canUndo ? QStringLiteral("&Undo ")
                                        + (editorBack ? m_editor->undoStepName() : history.undoText())
                                  : QStringLiteral("&Undo"));
    m_redoAction->setEnabled(canRedo);
    m_redoAction->setText(canRedo ? QStringLiteral("&Redo ")
                                        + (editorForward ? m_editor->redoStepName() : history.redoText())
                                  : QStringLiteral("&Redo"));
}
