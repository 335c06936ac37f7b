#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

#include "catalog/SheetTemplate.h"
#include "sheet/LabelLayout.h"

// The layout designer: describes a sheet no catalog holds and saves it as a template in
// the design folder.
class LayoutDesigner final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutDesigner)

public:
    LayoutDesigner(const QString &designFolder, QWidget *parent = nullptr);

    // Shows the designer; the saved sheet (already written into designFolder) or nothing.
    static std::optional<SheetTemplate> designLayout(const QString &designFolder, QWidget *parent,
                                                     std::function<void(const LabelLayout &)> testPrint = {});

Q_SIGNALS:
    void testPrintRequested(const LabelLayout &layout);

private:
    QString m_designFolder;
};
