// The editor's own undo history: the document's steps, each named by the edit that made
// it, so that the window's Undo and Redo can say what they would take back.
#include "richtexteditor/RichTextEditor.h"

#include <QTextCursor>
#include <QTextDocument>

namespace {
const QString TypingStep = QStringLiteral("Typing");
} // namespace

void RichTextEditor::undo()
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    QTextCursor cursor = textCursor();
    m_text.document().undo(&cursor);
    setTextCursor(cursor);
}

void RichTextEditor::redo()
{
    const EditScope scope(*this);
    if (m_readOnly)
        return;
    QTextCursor cursor = textCursor();
    m_text.document().redo(&cursor);
    setTextCursor(cursor);
}

bool RichTextEditor::isUndoAvailable() const
{
    return m_text.document().isUndoAvailable();
}

bool RichTextEditor::isRedoAvailable() const
{
    return m_text.document().isRedoAvailable();
}

QString RichTextEditor::undoStepName() const
{
    const int step = m_text.document().availableUndoSteps() - 1;
    return step >= 0 && step < m_stepNames.size() ? m_stepNames.at(step) : TypingStep;
}

QString RichTextEditor::redoStepName() const
{
    const int step = m_text.document().availableUndoSteps();
    return step >= 0 && step < m_stepNames.size() ? m_stepNames.at(step) : TypingStep;
}

void RichTextEditor::nameNextStep(const QString &name)
{
    m_stepName = name;
}

void RichTextEditor::nameStep(const QString &name)
{
    if (m_stepName.isEmpty())
        m_stepName = name;
}

void RichTextEditor::clearUndoHistory()
{
    m_text.document().clearUndoRedoStacks();
    m_stepNames.clear();
}

// A new step drops the steps that were undone; its name is the edit's.
void RichTextEditor::onUndoCommandAdded()
{
    const int steps = m_text.document().availableUndoSteps();
    while (m_stepNames.size() > qMax(0, steps - 1))
        m_stepNames.removeLast();
    while (m_stepNames.size() < steps - 1)
        m_stepNames.append(TypingStep);
    m_stepNames.append(m_stepName.isEmpty() ? TypingStep : m_stepName);
}
