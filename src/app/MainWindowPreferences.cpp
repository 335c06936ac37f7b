#include "app/MainWindow.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "platform/HintSettings.h"
#include "platform/Identity.h"
#include "platform/PrinterNudges.h"
#include "platform/ProgramMode.h"
#include "platform/ProfileFile.h"
#include "platform/QuillaneError.h"

namespace {

const QString kZooming = QStringLiteral("Zooming");
const QString kPrinter = QStringLiteral("Printer");
const QString kDefaultFont = QStringLiteral("Default Font");
const QString kHints = QStringLiteral("Hints");
const QString kFill = QStringLiteral("Fill");
const QString kAddressList = QStringLiteral("AddressList");
const QString kQueue = QStringLiteral("Queue");
const QString kFolders = QStringLiteral("Folders");
const QString kPages = QStringLiteral("Pages");
// Stored magnifications outside these are no magnifications at all; those above the
// largest zoom step are taken as the largest.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 500;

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
    m_lastZoom = file.readInteger(kZooming, QStringLiteral("Main"), 100);
    // A magnification of nothing or less would leave no page to click and no room to
    // type, one of thousands a page of screens: such a value is not a magnification.
    if (m_lastZoom < kMinZoom || m_lastZoom > kMaxZoom)
        m_lastZoom = 100;
    m_lastZoom = std::min(m_lastZoom, LargestZoom);
    m_zoomProportion = file.readInteger(kZooming, QStringLiteral("Prop"), 30);

    m_printer.settings.setNudges(readPrinterNudges(file));

    m_defaultFont.name = file.readString(kDefaultFont, QStringLiteral("Name"), QStringLiteral("Arial"));
    m_defaultFont.size = file.readInteger(kDefaultFont, QStringLiteral("Size"), 10);
    m_defaultFont.bold = file.readBool(kDefaultFont, QStringLiteral("Bold"), false);
    m_defaultFont.italic = file.readBool(kDefaultFont, QStringLiteral("Italic"), false);
    m_defaultFont.underline = file.readBool(kDefaultFont, QStringLiteral("Underline"), false);
    m_defaultFont.strikeout = file.readBool(kDefaultFont, QStringLiteral("Strikeout"), false);
    m_defaultFont.color = numberToColour(file.readInteger(kDefaultFont, QStringLiteral("Color"), 0));

    m_fontDialogFont = m_defaultFont.toFont();
    m_fontDialogColor = m_defaultFont.color;

    m_showHints = file.readBool(kHints, QStringLiteral("On"), true);
    applyHintSetting();
    updateControls();
}

void MainWindow::savePreferences()
{
    ProfileFile file(iniFileName());
    file.writeInteger(kZooming, QStringLiteral("Main"), m_lastZoom);
    file.writeInteger(kZooming, QStringLiteral("Prop"), m_zoomProportion);

    m_defaultFont.setFromFont(m_fontDialogFont, m_fontDialogColor);
    file.writeString(kDefaultFont, QStringLiteral("Name"), m_defaultFont.name);
    file.writeInteger(kDefaultFont, QStringLiteral("Size"), m_defaultFont.size);
    file.writeBool(kDefaultFont, QStringLiteral("Bold"), m_defaultFont.bold);
    file.writeBool(kDefaultFont, QStringLiteral("Italic"), m_defaultFont.italic);
    file.writeBool(kDefaultFont, QStringLiteral("Underline"), m_defaultFont.underline);
    file.writeBool(kDefaultFont, QStringLiteral("Strikeout"), m_defaultFont.strikeout);
    file.writeInteger(kDefaultFont, QStringLiteral("Color"), colourToNumber(m_defaultFont.color));

    writePrinterNudges(file, m_printer.settings.nudges());

    m_showHints = m_showHintsAction->isChecked();
    file.writeBool(kHints, QStringLiteral("On"), m_showHints);
}

QString MainWindow::storedAddressList() const
{
    return ProfileFile(iniFileName()).readString(kFill, kAddressList, QString());
}

void MainWindow::storeAddressList(const QString &path)
{
    try {
        ProfileFile(iniFileName()).writeString(kFill, kAddressList, path);
    } catch (const QuillaneError &) {
        // Only a convenience for the next fill: a preferences file that cannot be
        // written does not stop this one.
    }
}

QString MainWindow::storedPrinterQueue() const
{
    return ProfileFile(iniFileName()).readString(kPrinter, kQueue, QString());
}

void MainWindow::storePrinterQueue(const QString &queue)
{
    try {
        ProfileFile file(iniFileName());
        if (file.readString(kPrinter, kQueue, QString()) != queue)
            file.writeString(kPrinter, kQueue, queue);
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
    const QString stored = ProfileFile(iniFileName()).readString(kFolders, kPages, QString());
    return !stored.isEmpty() && QDir(stored).exists() ? stored : documentsDirectory();
}

void MainWindow::rememberPageFolder(const QString &pagePath)
{
    if (isPortableInstallation())
        return;
    try {
        ProfileFile(iniFileName()).writeString(kFolders, kPages, QFileInfo(pagePath).absolutePath());
    } catch (const QuillaneError &) {
        // A convenience for the next dialog: the command itself has done its work.
    }
}
