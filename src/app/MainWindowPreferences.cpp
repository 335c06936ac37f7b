#include "app/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "widgetbase/HintSettings.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "platform/ProgramMode.h"
#include "platform/ProfileFile.h"
#include "platform/QuillaneError.h"

namespace {

const QString ZoomingSection = QStringLiteral("Zooming");
const QString PrinterSection = QStringLiteral("Printer");
const QString DefaultFontSection = QStringLiteral("Default Font");
const QString HintsSection = QStringLiteral("Hints");
const QString FillSection = QStringLiteral("Fill");
const QString AddressListKey = QStringLiteral("AddressList");
const QString QueueKey = QStringLiteral("Queue");
const QString FoldersSection = QStringLiteral("Folders");
const QString PagesKey = QStringLiteral("Pages");
// Stored zooms outside these are no zooms at all; those above the
// largest zoom step are taken as the largest.
constexpr int MinStoredZoom = 10;
constexpr int MaxStoredZoom = 500;

// Colours are stored as 0x00BBGGRR.
int colourToNumber(const QColor &colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

QColor numberToColour(int number)
{
    return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF);
}

} // namespace

void MainWindow::loadPreferences()
{
    const ProfileFile file(iniFileName());
    m_lastZoom = file.readInteger(ZoomingSection, QStringLiteral("Main"), 100);
    // A zoom of nothing or less would leave no page to click and no room to
    // type, one of thousands a page of screens: such a value is not a zoom.
    if (m_lastZoom < MinStoredZoom || m_lastZoom > MaxStoredZoom)
        m_lastZoom = 100;
    m_lastZoom = std::min(m_lastZoom, LargestZoom);
    m_storedZoomProp = file.readInteger(ZoomingSection, QStringLiteral("Prop"), 30);

    m_printer.settings.setNudges(readPrinterNudges(file));

    m_defaultFont.name = file.readString(DefaultFontSection, QStringLiteral("Name"), QStringLiteral("Arial"));
    m_defaultFont.size = file.readInteger(DefaultFontSection, QStringLiteral("Size"), 10);
    m_defaultFont.bold = file.readBool(DefaultFontSection, QStringLiteral("Bold"), false);
    m_defaultFont.italic = file.readBool(DefaultFontSection, QStringLiteral("Italic"), false);
    m_defaultFont.underline = file.readBool(DefaultFontSection, QStringLiteral("Underline"), false);
    m_defaultFont.strikeout = file.readBool(DefaultFontSection, QStringLiteral("Strikeout"), false);
    m_defaultFont.color = numberToColour(file.readInteger(DefaultFontSection, QStringLiteral("Color"), 0));

    m_fontDialogFont = m_defaultFont.toFont();
    m_fontDialogColor = m_defaultFont.color;

    m_showHints = file.readBool(HintsSection, QStringLiteral("On"), true);
    applyHintSetting();
    updateControls();
}

void MainWindow::savePreferences()
{
    ProfileFile file(iniFileName());
    file.writeInteger(ZoomingSection, QStringLiteral("Main"), m_lastZoom);
    file.writeInteger(ZoomingSection, QStringLiteral("Prop"), m_storedZoomProp);

    m_defaultFont.setFromFont(m_fontDialogFont, m_fontDialogColor);
    file.writeString(DefaultFontSection, QStringLiteral("Name"), m_defaultFont.name);
    file.writeInteger(DefaultFontSection, QStringLiteral("Size"), m_defaultFont.size);
    file.writeBool(DefaultFontSection, QStringLiteral("Bold"), m_defaultFont.bold);
    file.writeBool(DefaultFontSection, QStringLiteral("Italic"), m_defaultFont.italic);
    file.writeBool(DefaultFontSection, QStringLiteral("Underline"), m_defaultFont.underline);
    file.writeBool(DefaultFontSection, QStringLiteral("Strikeout"), m_defaultFont.strikeout);
    file.writeInteger(DefaultFontSection, QStringLiteral("Color"), colourToNumber(m_defaultFont.color));

    writePrinterNudges(file, m_printer.settings.nudges());

    m_showHints = m_showHintsAction->isChecked();
    file.writeBool(HintsSection, QStringLiteral("On"), m_showHints);
}

QString MainWindow::storedAddressList() const
{
    return ProfileFile(iniFileName()).readString(FillSection, AddressListKey, QString());
}

void MainWindow::storeAddressList(const QString &path)
{
    try {
        ProfileFile(iniFileName()).writeString(FillSection, AddressListKey, path);
    } catch (const QuillaneError &) {
        // Only a convenience for the next fill: a preferences file that cannot be
        // written does not stop this one.
    }
}

QString MainWindow::storedPrinterQueue() const
{
    return ProfileFile(iniFileName()).readString(PrinterSection, QueueKey, QString());
}

void MainWindow::storePrinterQueue(const QString &queue)
{
    try {
        ProfileFile file(iniFileName());
        if (file.readString(PrinterSection, QueueKey, QString()) != queue)
            file.writeString(PrinterSection, QueueKey, queue);
    } catch (const QuillaneError &) {
        // Only the first guess of the next start: the print itself is done.
    }
}

void MainWindow::applyHintSetting()
{
    m_showHintsAction->setChecked(m_showHints);
    m_hintSettings->setShowHints(m_showHints);
}

QString MainWindow::pageDialogFolder() const
{
    if (isPortableInstallation())
        return programDirectory();
    const QString stored = ProfileFile(iniFileName()).readString(FoldersSection, PagesKey, QString());
    return !stored.isEmpty() && QDir(stored).exists() ? stored : documentsDirectory();
}

void MainWindow::rememberPageFolder(const QString &pagePath)
{
    if (isPortableInstallation())
        return;
    try {
        ProfileFile(iniFileName()).writeString(FoldersSection, PagesKey, QFileInfo(pagePath).absolutePath());
    } catch (const QuillaneError &) {
        // A convenience for the next dialog: the command itself has done its work.
    }
}
