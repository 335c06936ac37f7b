#include "app/MainWindow.h"

#include "accessories/ConfigurationReport.h"
#include "accessories/ConfigurationDialog.h"
#include "accessories/SymbolPicker.h"
#include "platform/PrinterNudges.h"
#include "richtext/RichTextEditor.h"

void MainWindow::insertSymbol()
{
    // The label's own font, for what is typed after the symbol: typing goes on in the
    // label's font, and the toolbar shows it, not the symbol's font.
    const CharAttributes labelFont = m_editor->insertionAttributes();
    if (!runSymbolPicker(m_symbolPicker, this))
        return;
    m_editor->setFocus();
    m_editor->nameNextStep(QStringLiteral("Insert Symbol"));
    m_editor->pasteFromClipboard();
    onEditorChanged();
    m_editor->setInsertionAttributes(labelFont);
    m_editing.attributes = m_editor->insertionAttributes();
    setModified(true);
}

void MainWindow::openConfigurationReport()
{
    ConfigurationPreferences preferences;
    preferences.m_lastZoom = m_lastZoom;
    preferences.m_defaultFontName = m_defaultFont.name;
    preferences.m_defaultFontSize = m_defaultFont.size;
    preferences.m_defaultFontBold = m_defaultFont.bold;
    preferences.m_defaultFontItalic = m_defaultFont.italic;
    preferences.m_defaultFontUnderline = m_defaultFont.underline;
    preferences.m_defaultFontColor = m_defaultFont.color.red() | (m_defaultFont.color.green() << 8)
                                   | (m_defaultFont.color.blue() << 16);
    preferences.m_showHints = m_showHints;
    preferences.nudges = m_printer.settings.nudges();
    showConfigurationInformation(this, preferences);
}
