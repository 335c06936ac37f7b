#include "app/TMainForm.h"

#include "accessories/ConfigurationReport.h"
#include "accessories/TConfigurationInfo.h"
#include "accessories/TGetSymbol.h"
#include "platform/PrinterNudges.h"
#include "richtext/RichTextEditor.h"

void TMainForm::GetSymbolbuttonClick()
{
    if (!RunGetSymbol(SymbolForm, this))
        return;
    WPRichText1->setFocus();
    WPRichText1->PasteFromClipboard();
    WPRichText1Change();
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
