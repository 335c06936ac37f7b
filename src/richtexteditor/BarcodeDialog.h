#pragma once

#include <QDialog>
#include <QSize>

#include "barcode/Barcode.h"

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QSpinBox;
class BarcodePreview;

// Insert Barcode (and Barcode, to change one): the kind, the data, the bar height and the
// scale of the modules, the text under the bars, the rotation, with a preview that follows
// every change. Data the kind does not take show zint's reason instead of the preview, and
// OK stays disabled until they fit; data with fields of an address list are taken as they
// are (a fill encodes them label by label) and previewed as a placeholder. The height is in
// inches or millimetres (the locale's measurement system).
class BarcodeDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BarcodeDialog)

public:
    enum class Units { Inches, Millimetres };
    // The help topic of the dialog.
    static constexpr int HelpContext = 1006;

    // Opens on barcode: a new one (title "Insert Barcode") or the one to change ("Barcode").
    BarcodeDialog(QWidget *parent, const Barcode &barcode, bool change);
    BarcodeDialog(QWidget *parent, const Barcode &barcode, bool change, Units units);
    ~BarcodeDialog() override;

    // The room the barcode has, twips (the label's text area); a barcode larger than it is
    // not accepted. Empty: any size.
    void setAvailableSize(QSize twips);

    Units units() const { return m_units; }
    // The barcode as chosen.
    Barcode barcode() const;
    // Whether OK accepts the barcode as it stands, and the message shown when not (or a
    // warning of zint's, a hint for empty data).
    bool isAcceptable() const { return m_acceptable; }
    QString message() const;

    QComboBox *kindList() const { return m_kindList; }
    QLineEdit *dataEdit() const { return m_dataEdit; }
    QDoubleSpinBox *heightBox() const { return m_heightBox; }
    QSpinBox *scaleBox() const { return m_scaleBox; }
    QCheckBox *showTextBox() const { return m_showTextBox; }
    QComboBox *rotationList() const { return m_rotationList; }
    BarcodePreview *preview() const { return m_preview; }
    QPushButton *okButton() const { return m_okButton; }

private:
    void buildControls();
    // Sizes the dialog to its controls as they stand, within the screen.
    void fitControlsToScreen();
    void onKindChanged();
    void updatePreview();
    BarcodeKind currentKind() const;
    double toUnits(int thousandths) const;
    int toThousandths(double value) const;
    // A length for the user, in the dialog's units; sizes of modules take a decimal more.
    QString lengthText(double twips, int extraDecimals = 0) const;

    Units m_units;
    Barcode m_original;     // the settings the dialog opened with
    double m_openedHeight = 0; // the height box's value then
    QSize m_available;      // twips; empty: any size
    bool m_acceptable = false;
    bool m_showTextWanted = true; // the text box's choice while a kind without text is shown
    QComboBox *m_kindList = nullptr;
    QLineEdit *m_dataEdit = nullptr;
    QLabel *m_hintLabel = nullptr;
    QDoubleSpinBox *m_heightBox = nullptr;
    QSpinBox *m_scaleBox = nullptr;
    QLabel *m_moduleLabel = nullptr;
    QCheckBox *m_showTextBox = nullptr;
    QComboBox *m_rotationList = nullptr;
    BarcodePreview *m_preview = nullptr;
    QLabel *m_statusLabel = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QScrollArea *m_controlsArea = nullptr; // all but the buttons, scrolled on a small screen
    QLayout *m_buttonRow = nullptr;
};
