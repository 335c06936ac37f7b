#pragma once

#include <QDialog>

#include <array>
#include <optional>

#include "platform/PrinterNudges.h"
#include "printing/CalibrationNudges.h"
#include "page/LabelLayout.h"

class QComboBox;
class QDoubleSpinBox;
class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class SpinButtonPair;

// The printer fine-tuning dialog: four nudges in thousandths of an inch, each stepped by
// its spin button within -500 to 500, starting from the nudges given. OK closes it as
// accepted; the caller then takes workingValues().
//
// For the page shown, Test Print prints the page layout's calibration sheet with the
// working values, and the offsets measured on such a sheet (first and last label's
// cross from the real labels' corners) set the working values through Compute.
class FineTuningDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FineTuningDialog)

public:
    static constexpr int Limit = 500;

    // Millimetres or thousandths of an inch in the measurement fields.
    enum MeasureUnit { Thousandths = 0, Millimetres = 1 };

    explicit FineTuningDialog(const PrinterNudges &nudges, QWidget *parent = nullptr);

    // The layout of the page shown (null: no page) and the printer a test print goes to
    // (null: none available). Test Print needs both, the measurements the layout.
    void setCalibration(const LabelLayout *layout, QPrinter *printer);

    // The text a value label shows: "None", "Increase by 9/1000"", "Decrease by 25/1000"".
    static QString valueText(int value);

    int topMarginValue() const { return m_values[0]; }
    int leftMarginValue() const { return m_values[1]; }
    int verticalSpacingValue() const { return m_values[2]; }
    int horizontalSpacingValue() const { return m_values[3]; }
    PrinterNudges workingValues() const;
    // The nudges the sheet being measured was printed with: those of the last test print
    // from this dialog, before any the nudges the dialog opened with.
    const PrinterNudges &printedWith() const { return m_printedWith; }
    // The measurement fields in thousandths of an inch, whatever unit they show.
    CalibrationOffsets measuredOffsets() const;

    void showValues();
    void increaseTopMargin() { stepNudge(0, +1); }
    void decreaseTopMargin() { stepNudge(0, -1); }
    void increaseLeftMargin() { stepNudge(1, +1); }
    void decreaseLeftMargin() { stepNudge(1, -1); }
    void increaseVerticalSpacing() { stepNudge(2, +1); }
    void decreaseVerticalSpacing() { stepNudge(2, -1); }
    void increaseHorizontalSpacing() { stepNudge(3, +1); }
    void decreaseHorizontalSpacing() { stepNudge(3, -1); }
    void acceptNudges();
    void rejectNudges();
    void resetNudges();
    void showHelp();
    // Prints the calibration sheet with the working values; stores nothing.
    void testPrint();
    // Shows that sheet as it would print (on the layout's paper alone without a
    // printer); its Print is Test Print.
    void previewTestPrint();
    void setMeasureUnit(int unit);
    // The working values from the measured offsets and the nudges printed with.
    void computeNudges();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void initialize(const PrinterNudges &nudges);
    void stepNudge(int index, int delta);
    SpinButtonPair *buildPanel(int index, const QPoint &at);
    void buildMeasurePanel();
    void updateCalibrationControls();

    std::array<int, 4> m_values{};
    std::array<QLabel *, 4> m_valueLabels{};
    std::optional<LabelLayout> m_layout;
    QPrinter *m_printer = nullptr;
    PrinterNudges m_printedWith;
    MeasureUnit m_unit = Thousandths;
    QPushButton *m_testPrintButton = nullptr;
    QPushButton *m_previewButton = nullptr;
    QFrame *m_measurePanel = nullptr;
    // First x, first y, last x, last y.
    std::array<QDoubleSpinBox *, 4> m_offsetFields{};
    QComboBox *m_unitBox = nullptr;
};
