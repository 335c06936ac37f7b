#include "app/TMainForm.h"

#include "accessories/ConfigurationReport.h"
#include "accessories/TConfigurationInfo.h"
#include "accessories/TGetSymbol.h"
#include "platform/PrinterNudges.h"
#include "richtext/RichTextEditor.h"

void TMainForm::GetSymbolbuttonClick()
{
    // The label's own font, for what is typed after the symbol: typing goes on in the
    // label's font, and the toolbar shows it, not the symbol's font.
    const CharAttributes labelFont = WPRichText1->InsertionAttributes();
    if (!RunGetSymbol(SymbolForm, this))
        return;
    WPRichText1->setFocus();
    WPRichText1->PasteFromClipboard();
    WPRichText1Change();
    WPRichText1->SetInsertionAttributes(labelFont);
    SavedAttributes = WPRichText1->InsertionAttributes();
    SetModified(true);
}

void TMainForm::ConfigurationInformation1Click()
{
    ConfigurationPreferences preferences;
    preferences.LastZoom = LastZoom;
    preferences.DefaultFontName = DefaultFontName;
    preferences.DefaultFontSize = DefaultFontSize;
    preferences.DefaultFontBold = DefaultFontBold;
    preferences.DefaultFontItalic = DefaultFontItalic;
    preferences.DefaultFontUnderline = DefaultFontUnderline;
    preferences.DefaultFontColor = DefaultFontColor.red() | (DefaultFontColor.green() << 8)
                                   | (DefaultFontColor.blue() << 16);
    preferences.ShowHints = ShowHints;
    preferences.Nudges = Nudges();
    ShowConfigurationInformation(this, preferences);
}
