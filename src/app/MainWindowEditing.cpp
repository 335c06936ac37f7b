#include "app/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QScrollArea>
#include <QVBoxLayout>

#include "widgetbase/CommandGuard.h"
#include "widgetbase/Prompts.h"
#include "richtexteditor/FormattingToolBar.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/LabelPage.h"
#include "page/PageHistory.h"
#include "pageeditor/PagePanel.h"

#include <QScopeGuard>

#include <cmath>
#include <utility>
#include <vector>

void MainWindow::buildEditor(QVBoxLayout *column)
{
    m_formattingToolBar = new FormattingToolBar(this);
    m_formattingToolBar->setObjectName(QStringLiteral("formattingToolBar"));
    m_formattingToolBar->setFixedHeight(26);
    m_formattingToolBar->setEnabled(false);
    column->addWidget(m_formattingToolBar);

    m_document = new PageDocument(this);
    m_document->setObjectName(QStringLiteral("document"));
    connect(m_document, &PageDocument::historyChanged, this, &MainWindow::onHistoryChanged);
    connect(m_document, &PageDocument::cleaned, this, &MainWindow::onDocumentCleaned);
    buildRecovery();
    m_pagePanel = new PagePanel(&m_document->page(), m_scrollContents);
    m_pagePanel->setObjectName(QStringLiteral("pagePanel"));

    m_editor = new RichTextEditor(m_scrollContents);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->hide();
    m_editor->setUndoKeysHandedOn(true); // the window's Undo reaches past the label
    m_formattingToolBar->setEditor(m_editor);

    connect(m_pagePanel, &PagePanel::cellClicked, this,
            [this](CellRect outline, CellRect textRect, int number) {
                try {
                    onCellClicked(outline, textRect, number);
                } catch (const std::exception &error) {
                    showDefaultErrorReport(error);
                }
            });
    m_pagePanel->installEventFilter(this); // the scroll area follows the page's size
    connect(m_editor, &RichTextEditor::textChanged, this, guarded(this, &MainWindow::onEditorChanged));
    connect(m_editor, &RichTextEditor::entered, this, guarded(this, &MainWindow::onEditorEntered));
    connect(m_editor, &RichTextEditor::clicked, this, guarded(this, &MainWindow::onEditorClicked));
    connect(m_editor, &RichTextEditor::objectDoubleClicked, this,
            guarded(this, &MainWindow::onEditorObjectDoubleClicked));
    connect(m_editor, &RichTextEditor::undoRequested, this, guarded(this, &MainWindow::undo));
    connect(m_editor, &RichTextEditor::redoRequested, this, guarded(this, &MainWindow::redo));
    connect(m_editor, &RichTextEditor::contextMenuRequested, this,
            [this](const QPoint &position) { m_editorMenu->popup(position); });
}

void MainWindow::onCellClicked(CellRect, CellRect textRect, int number)
{
    m_pagePanel->setSelectedCell(number);
    m_editing.loaded = false;
    closeEditor();
    m_editing.open = true;
    m_editing.loadedCell = number;
    const int w = textRect.right - textRect.left + 1;
    const int h = textRect.bottom - textRect.top + 1;
    const double ppi = m_pagePanel->screenPixelsPerInch();
    // The editor lays text out at actual size and zooms its view, so the page is the text
    // rectangle's size unzoomed: the same width the page panel and the printer lay the
    // text out to. Halves round to even.
    const double zoomedPpi = ppi * m_pagePanel->zoom() / 100.0;
    const auto twips = [zoomedPpi](int pixels) {
        return static_cast<int>(std::nearbyint(pixels / zoomedPpi * 1440.0));
    };
    m_editor->setPageSizeAndMargins(0, 0, 0, 0, twips(w), twips(h));
    m_editor->setParagraphIndents(0, 0, 0);
    m_editor->setZoom(m_pagePanel->zoom());
    const RichText *text = m_document->page().cellText(number);
    m_editor->setText(text ? *text : RichText());
    m_editor->setScreenPpi(ppi);
    // The panel has no border: its pixel (0, 0) is its corner in the scroll box. The
    // editor covers the text rectangle and its right and bottom edges, inside the frame.
    m_editor->setGeometry(textRect.left + m_pagePanel->x(), textRect.top + m_pagePanel->y(), w, h);
    m_editor->show();
    m_editor->raise();
    ensureEditorVisible();
    m_editor->setFocus(Qt::OtherFocusReason);
    if (!m_editor->hasFocus())
        onEditorEntered(); // offscreen or inactive window: entering happens all the same
    m_editor->caretToStart();
    showEmptyLabelInDefaultFont();
    // What loading did is no step of the user's.
    m_editor->clearUndoHistory();
    m_editing.loaded = true;
    updateControls();
}

// An empty label starts in the default editor font. That is part of showing the label,
// not a change of the user's: neither the page nor the editor's own steps see it, until
// the user types. (Done when the label is shown, never when the editor merely gets the
// focus back from a menu or a dialog: those must not change anything.)
void MainWindow::showEmptyLabelInDefaultFont()
{
    if (!m_editor->isEmpty())
        return;
    const bool loaded = std::exchange(m_editing.loaded, false);
    applyDefaultFont();
    m_editor->clearUndoHistory();
    m_editing.loaded = loaded;
}

void MainWindow::ensureEditorVisible()
{
    if (!isEditorShown())
        return;
    // Room for the dotted frame around the label and a little of the page beyond it.
    constexpr int margin = 8;
    const QRect label = m_editor->geometry();
    m_scrollArea->ensureVisible(label.right(), label.bottom(), margin, margin);
    m_scrollArea->ensureVisible(label.left(), label.top(), margin, margin);
}

void MainWindow::onEditorEntered()
{
    m_formattingToolBar->setEnabled(true);
}

void MainWindow::applyDefaultFont()
{
    CharAttributes attributes = m_editor->insertionAttributes();
    attributes.fontNumber = m_editor->fontNumberForName(m_defaultFont.name.left(31));
    attributes.pointSize = m_defaultFont.size;
    if (m_defaultFont.bold)
        attributes.styles |= CharAttributes::Bold;
    if (m_defaultFont.italic)
        attributes.styles |= CharAttributes::Italic;
    if (m_defaultFont.underline)
        attributes.styles |= CharAttributes::Underline;
    if (m_defaultFont.strikeout)
        attributes.styles |= CharAttributes::StrikeOut;
    attributes.textColor = 0;
    for (int number = 0; number <= 15; ++number) {
        if (m_editor->paletteColour(number).rgb() == m_defaultFont.color.rgb())
            attributes.textColor = number;
    }
    m_editor->setInsertionAttributes(attributes);
}

void MainWindow::EditingSession::keepCaret(const RichTextEditor &editor)
{
    caret = editor.caretPosition();
    attributes = editor.insertionAttributes();
}

void MainWindow::EditingSession::restoreCaret(RichTextEditor &editor) const
{
    editor.setCaretPosition(caret);
    editor.setInsertionAttributes(attributes);
}

void MainWindow::onEditorChanged()
{
    if (!m_editing.loaded || m_editing.inChange)
        return;
    m_editing.inChange = true;
    const auto reset = qScopeGuard([this] { m_editing.inChange = false; });
    if (m_editor->formattedTextHeight() > m_editor->height()) {
        const RichText *kept = m_document->page().cellText(currentCell());
        m_editor->setText(kept ? *kept : RichText());
        m_editing.restoreCaret(*m_editor);
        // The editor's own steps begin again here.
        m_editing.stepsFromStart = false;
        QApplication::beep();
        updateUndoActions();
        return;
    }
    commitEditorText();
    m_editing.keepCaret(*m_editor);
    m_pagePanel->requestRepaint();
    updateUndoActions();
}

void MainWindow::commitEditorText()
{
    const int cell = currentCell();
    if (!m_document->page().cellText(cell))
        return;
    // The first change since the editor came to the label (or since the last command)
    // opens the label's step, and the editor's own steps begin with it.
    if (!m_document->isEditingLabel(cell))
        m_editing.stepsFromStart = true;
    m_document->commitLabelText(cell, m_editor->text(), currentPlace(), m_editing.stepping);
}

void MainWindow::onEditorClicked()
{
    m_editing.keepCaret(*m_editor);
}

// The page holds the editor's text already (every accepted change is committed at once).
void MainWindow::closeEditor()
{
    if (!m_editing.open)
        return;
    hideEditor();
}

void MainWindow::hideEditor()
{
    endLabelEdit();
    m_editor->hide();
    m_editing.open = false;
    m_formattingToolBar->setEnabled(false);
    m_pagePanel->requestRepaint();
    updateControls();
}

void MainWindow::copyToNextLabel()
{
    if (currentCell() >= m_document->page().labelsPerPage())
        return;
    endLabelEdit();
    std::vector<CellText> texts;
    texts.push_back(CellText{currentCell() + 1, m_editor->text()});
    m_document->replaceCellTexts(QStringLiteral("Copy to Next Label"), std::move(texts), currentPlace(),
                                 currentPlace());
    m_pagePanel->requestRepaint();
    m_editor->setFocus();
    ensureEditorVisible();
    updateControls();
}

void MainWindow::copyToAllLabels()
{
    endLabelEdit();
    const RichText text = m_editor->text();
    std::vector<CellText> texts;
    for (int cell = 1; cell <= m_document->page().labelsPerPage(); ++cell) {
        if (cell != currentCell())
            texts.push_back(CellText{cell, text});
    }
    if (!texts.empty())
        m_document->replaceCellTexts(QStringLiteral("Copy to All Labels"), std::move(texts), currentPlace(),
                                     currentPlace());
    m_pagePanel->requestRepaint();
    m_editor->setFocus();
    ensureEditorVisible();
    updateControls();
}

void MainWindow::clearLabel()
{
    endLabelEdit();
    if (!m_editing.open)
        return;
    m_editor->clearText();
    std::vector<CellText> texts;
    texts.push_back(CellText{currentCell(), m_editor->text()});
    m_document->replaceCellTexts(QStringLiteral("Clear Contents"), std::move(texts), currentPlace(),
                                 currentPlace());
    showEmptyLabelInDefaultFont();
    m_pagePanel->requestRepaint();
}

void MainWindow::clearAllLabels()
{
    if (!confirm(QStringLiteral("Clear all contents?"), QStringLiteral("CANCEL")))
        return;
    const PagePlace before = currentPlace();
    closeEditor();
    m_document->clearAllLabels(before, PagePlace{before.cell, false});
    m_pagePanel->requestRepaint();
}

void MainWindow::chooseDefaultFont()
{
    loadPreferences();
    const std::optional<FontChoice> choice =
        Prompts::current().chooseFont(this, FontChoice{m_fontDialogFont, m_fontDialogColor});
    if (choice) {
        m_fontDialogFont = choice->font;
        m_fontDialogColor = choice->color;
        savePreferences();
    }
    // A preference, not a change of the page: an empty label shown takes it at once.
    if (m_editing.open)
        showEmptyLabelInDefaultFont();
}
