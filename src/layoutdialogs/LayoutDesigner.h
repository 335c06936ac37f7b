#pragma once

#include <QDialog>
#include <QString>

#include <functional>
#include <optional>

#include "catalog/SheetTemplate.h"
#include "catalog/SheetValidation.h"
#include "page/LabelLayout.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class SheetMiniature;

// The "New Layout" dialog: the user describes a label sheet of their own (product,
// paper, labels across and down, their size, margins, pitch or gap, shape, corner
// rounding and text inset) in inches or millimetres. A miniature of the sheet and the
// reasons it cannot be printed follow every change; Save and Test Print wait until the
// sheet is possible. Save writes the sheet as a template file into the design folder
// (created when missing; an existing file is replaced only when the user agrees) and
// closes the dialog.
class LayoutDesigner final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LayoutDesigner)

public:
    // The help topic of designing a layout.
    static constexpr int DesignerHelpContext = 1020;

    LayoutDesigner(const QString &designFolder, QWidget *parent = nullptr);

    // Shows the designer; the saved sheet (already written into designFolder) or nothing.
    // testPrint, when given, prints a calibration sheet of the layout as it stands.
    static std::optional<SheetTemplate> designLayout(const QString &designFolder, QWidget *parent,
                                                     std::function<void(const LabelLayout &)> testPrint = {});

    // The sheet as the fields describe it, and what makes it impossible (empty when it
    // can be saved).
    LabelLayout layout() const;
    SheetTemplate sheet() const;
    QStringList problems() const;

    LengthUnit units() const { return m_units; }
    // Shows every length in the units, converted.
    void setUnits(LengthUnit units);

    // The sheet Save wrote, once it did.
    const std::optional<SheetTemplate> &savedSheet() const { return m_saved; }
    // The file Save writes the sheet to: the product's name made safe for a file name.
    QString fileName() const;

    void save();
    void requestTestPrint();

Q_SIGNALS:
    void testPrintRequested(const LabelLayout &layout);

private:
    void buildControls();
    void connectControls();
    void setDefaults();
    QDoubleSpinBox *newLengthSpin(const QString &objectName);
    // Thousandths of an inch shown in a spin box in the current units, and back.
    std::int32_t lengthOf(const QDoubleSpinBox *spin) const;
    void setLength(QDoubleSpinBox *spin, std::int32_t thousandths);
    void onPaperChosen();
    void onSpacingModeChanged();
    void onUnitsChosen();
    // The layout or a field changed: miniature, messages, buttons.
    void onValuesChanged();
    // "Brand part", or whichever of the two is given.
    QString productName() const;

    QString m_designFolder;
    LengthUnit m_units = LengthUnit::Inches;
    bool m_gapMode = false; // the spacing fields hold the gaps between labels, not the pitches
    bool m_updating = false;
    std::optional<SheetTemplate> m_saved;

    QComboBox *m_unitsCombo = nullptr;
    QLineEdit *m_brandEdit = nullptr;
    QLineEdit *m_partEdit = nullptr;
    QLineEdit *m_descriptionEdit = nullptr;
    QComboBox *m_paperCombo = nullptr;
    QDoubleSpinBox *m_paperWidthSpin = nullptr;
    QDoubleSpinBox *m_paperHeightSpin = nullptr;
    QSpinBox *m_acrossSpin = nullptr;
    QSpinBox *m_downSpin = nullptr;
    QDoubleSpinBox *m_labelWidthSpin = nullptr;
    QDoubleSpinBox *m_labelHeightSpin = nullptr;
    QComboBox *m_shapeCombo = nullptr;
    QDoubleSpinBox *m_cornerRadiusSpin = nullptr;
    QDoubleSpinBox *m_textInsetSpin = nullptr;
    QDoubleSpinBox *m_topMarginSpin = nullptr;
    QDoubleSpinBox *m_leftMarginSpin = nullptr;
    QRadioButton *m_pitchRadio = nullptr;
    QRadioButton *m_gapRadio = nullptr;
    QLabel *m_horizontalSpacingLabel = nullptr;
    QDoubleSpinBox *m_horizontalSpacingSpin = nullptr;
    QLabel *m_verticalSpacingLabel = nullptr;
    QDoubleSpinBox *m_verticalSpacingSpin = nullptr;
    SheetMiniature *m_sheetMiniature = nullptr;
    QLabel *m_problemsLabel = nullptr;
    QPushButton *m_testPrintButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_helpButton = nullptr;
};
