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

    m_page = new LabelPage(this);
    m_history = new PageHistory(*m_page, this);
    m_history->setObjectName(QStringLiteral("history"));
    connect(m_history, &PageHistory::changed, this, &MainWindow::onHistoryChanged);
    buildRecovery();
    m_pagePanel = new PagePanel(m_page, m_scrollContents);
    m_pagePanel->setObjectName(QStringLiteral("pagePanel"));

    m_editor = new RichTextEditor(m_scrollContents);
    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->hide();
    m_editor->setUndoKeysHandedOn(true); // the window's Undo reaches past the label
    m_formattingToolBar->setEditor(m_editor);

    connect(m_pagePanel, &PagePanel::cellClicked, this,
            [this](CellRect outline, CellRect textRect, int number, RichText *holder) {
                try {
                    onCellClicked(outline, textRect, number, holder);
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

void MainWindow::onCellClicked(CellRect, CellRect textRect, int number,
                                                RichText *text)
{
    m_document.setCurrentCell(number);
    m_pagePanel->setSelectedCell(number);
    m_editing.loaded = false;
    closeEditor();
    m_editing.text = text;
    m_editing.open = true;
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
    // What loading did (the default font of an empty label) is no step of the user's.
    m_editor->clearUndoHistory();
    m_editing.loaded = true;
    updateControls();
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
    if (m_editor->isEmpty())
        applyDefaultFont();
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
        m_editor->setText(m_editing.text ? *m_editing.text : RichText());
        m_editing.restoreCaret(*m_editor);
        // The editor's own steps begin again here.
        m_editing.stepsFromStart = false;
        QApplication::beep();
        updateUndoActions();
        return;
    }
    const int cell = m_document.currentCell();
    if (m_editing.text) {
        RichText before = std::exchange(*m_editing.text, m_editor->text());
        if (!m_history->isEditingLabel(cell)) {
            // The first change since the editor came to the label (or since the last
            // command): the label's step begins, and the editor's steps with it.
            m_history->beginLabelEdit(cell, std::move(before), currentPlace());
            m_editing.stepsFromStart = true;
        } else if (!m_editing.stepping) {
            // A change after Undo in the label: what was undone there cannot come back.
            m_history->dropLabelEditTip();
        }
    }
    m_editing.keepCaret(*m_editor);
    setModified(true);
    m_page->notifyCellChanged(cell);
    m_pagePanel->requestRepaint();
    updateUndoActions();
}

void MainWindow::onEditorClicked()
{
    m_editing.keepCaret(*m_editor);
}

void MainWindow::closeEditor()
{
    if (!m_editing.open || !m_editing.text)
        return;
    *m_editing.text = m_editor->text();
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

void MainWindow::storeEditorText()
{
    if (m_editing.open && m_editing.text)
        *m_editing.text = m_editor->text();
}

void MainWindow::copyToNextLabel()
{
    if (m_document.currentCell() >= m_page->labelsPerPage())
        return;
    storeEditorText();
    endLabelEdit();
    std::vector<CellText> texts;
    texts.push_back(CellText{m_document.currentCell() + 1, m_editor->text()});
    m_history->replaceCellTexts(QStringLiteral("Copy to Next Label"), std::move(texts), currentPlace(),
                                currentPlace());
    m_pagePanel->requestRepaint();
    setModified(true);
    m_editor->setFocus();
    ensureEditorVisible();
    updateControls();
}

void MainWindow::copyToAllLabels()
{
    storeEditorText();
    endLabelEdit();
    const RichText text = m_editor->text();
    std::vector<CellText> texts;
    for (int cell = 1; cell <= m_page->labelsPerPage(); ++cell) {
        if (cell != m_document.currentCell())
            texts.push_back(CellText{cell, text});
    }
    if (!texts.empty())
        m_history->replaceCellTexts(QStringLiteral("Copy to All Labels"), std::move(texts), currentPlace(),
                                    currentPlace());
    setModified(true);
    m_pagePanel->requestRepaint();
    m_editor->setFocus();
    ensureEditorVisible();
    updateControls();
}

void MainWindow::clearLabel()
{
    endLabelEdit();
    m_editor->clearText();
    if (m_editing.open && m_editing.text) {
        std::vector<CellText> texts;
        texts.push_back(CellText{m_document.currentCell(), m_editor->text()});
        m_history->replaceCellTexts(QStringLiteral("Clear Contents"), std::move(texts), currentPlace(),
                                    currentPlace());
    }
    setModified(true);
    m_pagePanel->requestRepaint();
}

void MainWindow::clearAllLabels()
{
    if (!confirm(QStringLiteral("Clear all contents?"), QStringLiteral("CANCEL")))
        return;
    const PagePlace before = currentPlace();
    closeEditor();
    std::vector<CellText> texts;
    for (int cell = 1; cell <= m_page->labelsPerPage(); ++cell)
        texts.push_back(CellText{cell, m_page->emptyText()});
    m_history->replaceCellTexts(QStringLiteral("Clear All Cell Contents"), std::move(texts), before,
                                PagePlace{before.cell, false});
    m_pagePanel->requestRepaint();
    setModified(true);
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
    applyDefaultFont();
}
