#pragma once

#include <QDialog>

#include <array>

class QFrame;
class QLabel;
class QPushButton;
class TSpinButton;

// The printer fine-tuning dialog: four nudges in thousandths of an inch, each stepped by
// its spin button within -500 to 500. Only OK writes them back into Nudges().
class TPrintFineTune final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TPrintFineTune)

public:
    static constexpr int Limit = 500;

    explicit TPrintFineTune(QWidget *parent = nullptr);

    // The text a value label shows: "None", "Increase by 9/1000"", "Decrease by 25/1000"".
    static QString ValueText(int value);

    int TopMarginValue() const { return m_values[0]; }
    int LeftMarginValue() const { return m_values[1]; }
    int VerticalSpacingValue() const { return m_values[2]; }
    int HorizontalSpacingValue() const { return m_values[3]; }

    void ShowValues();
    void TopMarginSpinnerDownClick() { Step(0, +1); }
    void TopMarginSpinnerUpClick() { Step(0, -1); }
    void LeftMarginSpinnerDownClick() { Step(1, +1); }
    void LeftMarginSpinnerUpClick() { Step(1, -1); }
    void VerticalSpacingSpinnerDownClick() { Step(2, +1); }
    void VerticalSpacingSpinnerUpClick() { Step(2, -1); }
    void HorizontalSpacingSpinnerDownClick() { Step(3, +1); }
    void HorizontalSpacingSpinnerUpClick() { Step(3, -1); }
    void OKButtonClick();
    void CancelbuttonClick();
    void DefaultButtonClick();
    void HelpbuttonClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormCreate();
    void Step(int index, int delta);
    TSpinButton *BuildPanel(int index, const QPoint &at);

    std::array<int, 4> m_values{};
    std::array<QLabel *, 4> m_valueLabels{};
};
