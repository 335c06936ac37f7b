/*
 * Reads and writes the program's preferences file: zoom, printer nudges, the default font and the
 * hint setting, plus the last address list, which has a section of its own. LoadPreferences reads
 * each key with a default, keeps the zoom in range and builds the font dialog's font from the
 * stored font fields. SavePreferences goes the other way: it first copies the dialog's font and
 * colour back into those fields, so the dialog's choice is what gets written. SavePreferences
 * never touches the Fill section; only StoreAddressList writes it.
 */
#include "app/TMainForm.h"

#include <QAction>
#include <QApplication>

#include <algorithm>

#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "platform/ProfileFile.h"
#include "platform/QuillaneError.h"

namespace {

// Section names in the preferences file; load and save share the first four, and Fill holds only
// the address list.
const QString kZooming = QStringLiteral("Zooming");
const QString kPrinter = QStringLiteral("Printer");
const QString kDefaultFont = QStringLiteral("Default Font");
const QString kHints = QStringLiteral("Hints");
const QString kFill = QStringLiteral("Fill");
const QString kAddressList = QStringLiteral("AddressList");
// Stored magnifications outside these are no magnifications at all; those above the
// largest zoom step are taken as the largest.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 500;

// Colours are stored as 0x00BBGGRR.
int ColourToNumber(const QColor &colour)
{
    // Each channel is 0 to 255, so red 255, green 128, blue 0 is stored as 0xFF | 0x8000 = 0x80FF.
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QColor NumberToColour(int number)
{
    // The masks ignore any bits above the low 24, so every stored number gives a valid colour;
    // 0x80FF gives back red 255, green 128, blue 0.
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

} // namespace

void TMainForm::LoadPreferences()
{
    const ProfileFile file(IniFileName());
    LastZoom = file.ReadInteger(kZooming, QStringLiteral("Main"), 100);
    // A magnification of nothing or less would leave no page to click and no room to
    // type, one of thousands a page of screens: such a value is not a magnification.
    if (LastZoom < kMinZoom || LastZoom > kMaxZoom)
        LastZoom = 100;
    // Runs after the range check, so 300 passes it and is cut to LargestZoom, while 5 or 600 first
    // become 100, and that too is cut if it is larger.
    LastZoom = std::min(LastZoom, LargestZoom);
    // Unlike the main zoom, this value is taken as stored, with no range check.
    ZoomProp = file.ReadInteger(kZooming, QStringLiteral("Prop"), 30);

    // The nudges are written into the object Nudges() refers to, the same one SavePreferences
    // reads back.
    PrinterNudges &nudges = Nudges();
    nudges.TopMarginNudge = file.ReadInteger(kPrinter, QStringLiteral("TopMarginNudge"), 0);
    nudges.LeftMarginNudge = file.ReadInteger(kPrinter, QStringLiteral("LeftMarginNudge"), 0);
    nudges.VerticalSpacing = file.ReadInteger(kPrinter, QStringLiteral("VerticalSpacing"), 0);
    nudges.HorizontalSpacing = file.ReadInteger(kPrinter, QStringLiteral("HorizontalSpacing"), 0);

    DefaultFontName = file.ReadString(kDefaultFont, QStringLiteral("Name"), QStringLiteral("Arial"));
    DefaultFontSize = file.ReadInteger(kDefaultFont, QStringLiteral("Size"), 10);
    DefaultFontBold = file.ReadBool(kDefaultFont, QStringLiteral("Bold"), false);
    DefaultFontItalic = file.ReadBool(kDefaultFont, QStringLiteral("Italic"), false);
    DefaultFontUnderline = file.ReadBool(kDefaultFont, QStringLiteral("Underline"), false);
    DefaultFontStrikeout = file.ReadBool(kDefaultFont, QStringLiteral("Strikeout"), false);
    // A missing key gives 0, which is black.
    DefaultFontColor = NumberToColour(file.ReadInteger(kDefaultFont, QStringLiteral("Color"), 0));

    // The dialog font is what SavePreferences reads, so it is rebuilt here from every stored
    // field.
    DefaultFontdialogFont = QFont(DefaultFontName);
    // A size the font system cannot take (0 or less) leaves the dialog at its last size.
    if (DefaultFontSize > 0)
        DefaultFontdialogFont.setPointSize(DefaultFontSize);
    DefaultFontdialogFont.setBold(DefaultFontBold);
    DefaultFontdialogFont.setItalic(DefaultFontItalic);
    DefaultFontdialogFont.setUnderline(DefaultFontUnderline);
    DefaultFontdialogFont.setStrikeOut(DefaultFontStrikeout);
    DefaultFontdialogColor = DefaultFontColor;

    ShowHints = file.ReadBool(kHints, QStringLiteral("On"), true);
    // Must follow the read of ShowHints: it sets the menu check and the application-wide property
    // from it.
    ApplyHintSetting();
    UpdateControls();
}

void TMainForm::SavePreferences()
{
    ProfileFile file(IniFileName());
    file.WriteInteger(kZooming, QStringLiteral("Main"), LastZoom);
    file.WriteInteger(kZooming, QStringLiteral("Prop"), ZoomProp);

    // The font fields are refreshed from the dialog before anything is written, so the file holds
    // the dialog's last choice.
    DefaultFontName = DefaultFontdialogFont.family();
    // A font sized in pixels reports a point size of -1; the size stored before is kept then.
    DefaultFontSize = DefaultFontdialogFont.pointSize() > 0 ? DefaultFontdialogFont.pointSize() : DefaultFontSize;
    DefaultFontBold = DefaultFontdialogFont.bold();
    DefaultFontItalic = DefaultFontdialogFont.italic();
    DefaultFontUnderline = DefaultFontdialogFont.underline();
    DefaultFontStrikeout = DefaultFontdialogFont.strikeOut();
    DefaultFontColor = DefaultFontdialogColor;
    file.WriteString(kDefaultFont, QStringLiteral("Name"), DefaultFontName);
    file.WriteInteger(kDefaultFont, QStringLiteral("Size"), DefaultFontSize);
    file.WriteBool(kDefaultFont, QStringLiteral("Bold"), DefaultFontBold);
    file.WriteBool(kDefaultFont, QStringLiteral("Italic"), DefaultFontItalic);
    file.WriteBool(kDefaultFont, QStringLiteral("Underline"), DefaultFontUnderline);
    file.WriteBool(kDefaultFont, QStringLiteral("Strikeout"), DefaultFontStrikeout);
    file.WriteInteger(kDefaultFont, QStringLiteral("Color"), ColourToNumber(DefaultFontColor));

    const PrinterNudges &nudges = Nudges();
    file.WriteInteger(kPrinter, QStringLiteral("TopMarginNudge"), nudges.TopMarginNudge);
    file.WriteInteger(kPrinter, QStringLiteral("LeftMarginNudge"), nudges.LeftMarginNudge);
    file.WriteInteger(kPrinter, QStringLiteral("VerticalSpacing"), nudges.VerticalSpacing);
    file.WriteInteger(kPrinter, QStringLiteral("HorizontalSpacing"), nudges.HorizontalSpacing);

    // The menu check, not the field, is what is saved, so a toggle since the last apply is kept.
    ShowHints = mnuShowHint->isChecked();
    file.WriteBool(kHints, QStringLiteral("On"), ShowHints);
}

QString TMainForm::StoredAddressList() const
{
    // An empty string when no address list was ever stored.
    return ProfileFile(IniFileName()).ReadString(kFill, kAddressList, QString());
}

void TMainForm::StoreAddressList(const QString &path)
{
    try {
        ProfileFile(IniFileName()).WriteString(kFill, kAddressList, path);
    } catch (const QuillaneError &) {
        // Only a convenience for the next fill: a preferences file that cannot be
        // written does not stop this one.
    }
}

void TMainForm::ApplyHintSetting()
{
    mnuShowHint->setChecked(ShowHints);
    QApplication::instance()->setProperty("quillaneShowHints", ShowHints);
}
