/*
 * Checks that the main window and each dialog it can show name their widgets and actions by the
 * naming rule. badNames walks an object and all its descendants. It skips objects that are neither
 * widgets nor actions, Qt-named children and unnamed ones. It collects names that look generated
 * or start with a capital letter. The test runs it on the window with a page open, then on a
 * freshly built instance of each dialog.
 */
#include <QAction>
#include <QDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QWidget>

#include <functional>
#include <memory>

#include "MainWindowTestFixture.h"
#include "accessories/AboutBox.h"
#include "accessories/ConfigurationDialog.h"
#include "accessories/HelpWindow.h"
#include "accessories/SymbolPicker.h"
#include "layoutdialogs/LayoutChooser.h"
#include "layoutdialogs/LayoutDesigner.h"
#include "filldialog/FillFromListDialog.h"
#include "widgetbase/FontChoiceDialog.h"
#include "printing/CalibrationSheet.h"
#include "printdialogs/FineTuningDialog.h"
#include "printdialogs/LabelSelectionDialog.h"
#include "printdialogs/PrintPreviewDialog.h"
#include "richtexteditor/BarcodeDialog.h"
#include "richtexteditor/PictureSizeDialog.h"
#include "page/LabelPage.h"

namespace {

// The names of the window's own controls and actions that break the naming rule: a
// control is named as its member, in lowerCamelCase, never a generated "Label1" or
// "Button2". Qt's own children ("qt_...", a tab bar's buttons) and unnamed objects are
// not ours to name.
QStringList badNames(const QObject &window)
{
    // Matches letters followed by digits and nothing else. "Label1" and "address2" both match;
    // "line2Edit" does not, since letters follow the digit.
    static const QRegularExpression generated(QStringLiteral("^[A-Za-z]+[0-9]+$"));
    QStringList bad;
    QList<QObject *> objects = window.findChildren<QObject *>();
    // findChildren returns descendants only, so the object itself is put in front to have its own
    // name checked too.
    objects.prepend(const_cast<QObject *>(&window));
    for (const QObject *object : objects) {
        if (!object->isWidgetType() && !qobject_cast<const QAction *>(object))
            continue;
        // A tab bar's scroll buttons are named by Qt.
        if (object->parent() && object->parent()->inherits("QTabBar"))
            continue;
        const QString name = object->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // Either test alone makes a name bad: "Label1" fails both, "address2" only the pattern,
        // "Title" only the capital letter.
        if (generated.match(name).hasMatch() || name.front().isUpper())
            bad.append(name);
    }
    return bad;
}

using ObjectNames = MainWindowTest;

TEST_F(ObjectNames, TheWindowAndEveryDialogNameTheirControlsAfterWhatTheyAre)
{
    start();
    newPage();
    EXPECT_EQ(badNames(*m_window), QStringList()) << "main window";

    // The label selection case captures this printer by reference, so it lives in the test's scope
    // for the whole loop.
    QPrinter printer;
    struct Case
    {
        const char *what;
        std::function<std::unique_ptr<QWidget>()> make;
    };
    const Case cases[] = {
        {"layout selection", [&] { return std::make_unique<LayoutChooser>(m_window->sheetCatalog()); }},
        {"layout designer", [&] { return std::make_unique<LayoutDesigner>(m_folder->file(QStringLiteral("designs"))); }},
        {"label selection", [&] { return std::make_unique<LabelSelectionDialog>(printer); }},
        {"printer fine tuning", [] { return std::make_unique<FineTuningDialog>(PrinterNudges{}); }},
        {"symbol selector", [] { return std::make_unique<SymbolPicker>(); }},
        {"fill from an address list", [] { return std::make_unique<FillFromListDialog>(30, true, QString()); }},
        {"barcode", [] { return std::make_unique<BarcodeDialog>(nullptr, Barcode{}, false); }},
        {"picture size", [] { return std::make_unique<PictureSizeDialog>(nullptr, 1440, 720); }},
        {"default font", [] { return std::make_unique<FontChoiceDialog>(FontChoice{}); }},
        {"about", [] { return std::make_unique<AboutBox>(); }},
        {"configuration", [] { return std::make_unique<ConfigurationDialog>(); }},
        {"help", [] { return std::make_unique<HelpWindow>(); }},
        {"print preview",
         [&] {
             return std::make_unique<PrintPreviewDialog>(
                 SheetPreview(CalibrationSheet::document(m_window->page().layout(), {}), PrinterMetrics{}));
         }},
    };
    for (const Case &c : cases) {
        // Each dialog is built only when its case runs and is destroyed at the end of that
        // iteration, so one exists at a time.
        const std::unique_ptr<QWidget> dialog = c.make();
        EXPECT_EQ(badNames(*dialog), QStringList()) << c.what;
    }
}

} // namespace
