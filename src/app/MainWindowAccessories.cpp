/*
 * Inserts a symbol from the symbol picker into the label editor, and gathers the window's zoom,
 * default font, hint setting and printer nudges into a ConfigurationPreferences for the
 * configuration information report.
 */
#include "app/MainWindow.h"

#include "accessories/ConfigurationReport.h"
#include "accessories/ConfigurationDialog.h"
#include "accessories/SymbolPicker.h"
#include "platform/PrinterNudges.h"
#include "richtexteditor/RichTextEditor.h"

void MainWindow::insertSymbol()
{
    // The label's own font, for what is typed after the symbol: typing goes on in the
    // label's font, and the toolbar shows it, not the symbol's font.
    const CharAttributes labelFont = m_editor->insertionAttributes();
    // If the picker is cancelled, nothing is pasted and the editor is left as it was.
    if (!runSymbolPicker(m_symbolPicker, this))
        return;
    m_editor->setFocus();
    m_editor->nameNextStep(QStringLiteral("Insert Symbol"));
    m_editor->pasteFromClipboard();
    onEditorChanged();
    m_editor->setInsertionAttributes(labelFont);
    m_editing.attributes = m_editor->insertionAttributes();
}

void MainWindow::openConfigurationReport()
{
    ConfigurationPreferences preferences;
    preferences.lastZoom = m_lastZoom;
    preferences.defaultFontName = m_defaultFont.name;
    preferences.defaultFontSize = m_defaultFont.size;
    preferences.defaultFontBold = m_defaultFont.bold;
    preferences.defaultFontItalic = m_defaultFont.italic;
    preferences.defaultFontUnderline = m_defaultFont.underline;
    // Packed with red in the low byte, green in the next and blue in the third, so pure blue (0,
    // 0, 255) gives 255 << 16 = 16711680.
    preferences.defaultFontColor = m_defaultFont.color.red() | (m_defaultFont.color.green() << 8)
                                   | (m_defaultFont.color.blue() << 16);
    preferences.showHints = m_showHints;
    preferences.nudges = m_printer.settings.nudges();
    showConfigurationInformation(this, preferences);
}
