#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

// Picture Size: the display size of a picture in the label, width and height in inches or
// millimetres (the locale's measurement system), with Keep proportions checked, so that
// changing one side changes the other in the picture's proportions.
class PictureSizeDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PictureSizeDialog)

public:
    enum class Units { Inches, Millimetres };

    // Sizes in twips; the units default to the locale's.
    PictureSizeDialog(QWidget *parent, int widthTwips, int heightTwips);
    PictureSizeDialog(QWidget *parent, int widthTwips, int heightTwips, Units units);
    ~PictureSizeDialog() override;

    Units units() const { return m_units; }
    // The size chosen, twips.
    int widthTwips() const;
    int heightTwips() const;

    QDoubleSpinBox *widthBox() const { return m_widthBox; }
    QDoubleSpinBox *heightBox() const { return m_heightBox; }
    QCheckBox *keepProportionsBox() const { return m_keepProportionsBox; }

private:
    void onWidthChanged(double value);
    void onHeightChanged(double value);
    double toUnits(int twips) const;
    int toTwips(double value) const;

    Units m_units;
    double m_ratio; // height / width when the dialog opened
    QDoubleSpinBox *m_widthBox = nullptr;
    QDoubleSpinBox *m_heightBox = nullptr;
    QCheckBox *m_keepProportionsBox = nullptr;
    bool m_updating = false;
};
