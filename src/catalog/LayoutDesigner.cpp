/*
 * Shows a dialog titled "New Layout" that holds the design folder; designLayout runs it through
 * the current Prompts, forwards test-print requests to the optional callback, and returns no
 * template.
 */
#include "catalog/LayoutDesigner.h"

#include "platform/Prompts.h"

// The designer's form is not built yet: the dialog is empty and saves nothing.
LayoutDesigner::LayoutDesigner(const QString &designFolder, QWidget *parent)
    : QDialog(parent)
    , m_designFolder(designFolder)
{
    setObjectName(QStringLiteral("LayoutDesigner"));
    setWindowTitle(QStringLiteral("New Layout"));
}

std::optional<SheetTemplate> LayoutDesigner::designLayout(const QString &designFolder, QWidget *parent,
                                                          std::function<void(const LabelLayout &)> testPrint)
{
    LayoutDesigner designer(designFolder, parent);
    // The dialog is the connection's context, so the callback is disconnected when the dialog is
    // destroyed on return.
    if (testPrint)
        connect(&designer, &LayoutDesigner::testPrintRequested, &designer, testPrint);
    Prompts::current().runDialog(designer);
    return std::nullopt;
}
