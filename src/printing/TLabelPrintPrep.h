#pragma once

#include <QDialog>
#include <QRect>

#include <array>

#include "sheet/PageGeometry.h"

class QFrame;
class QLabel;
class QPrinter;
class QPushButton;
class QToolButton;
struct TLabelLayoutRecord;

// The label selection dialog of a print command: a one-fifth miniature of the page with
// every label drawn light red (to be printed) or white, toggled by a press on it, All and
// None, the printer's dialog for the printer and the number of copies. Closes with
// PrintResult only while at least one label with text is selected.
class TLabelPrintPrep final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TLabelPrintPrep)

public:
    static constexpr int PrintResult = 99;
    static constexpr int CancelResult = 2;
    static constexpr int FlagCount = 501;

    // printer: the printer the run will use; Setup changes it, and its copy count is read
    // back as Copies().
    explicit TLabelPrintPrep(QPrinter &printer, QWidget *parent = nullptr);

    // The layout values, set before the dialog is shown.
    int LabelHeight = 0;
    int LabelWidth = 0;
    int NumberAcross = 0;
    int NumberDown = 0;
    int TopMargin = 0;
    int LeftMargin = 0;
    int HorizontalPitch = 0;
    int VerticalPitch = 0;
    int PageWidth = 0;
    int PageHeight = 0;
    double ColumnGap = 0;
    double RowGap = 0;
    void SetLayout(const TLabelLayoutRecord &layout);

    int ScreenPPI() const { return m_screenPPI; }
    // Index r x NumberAcross + c, i.e. cell number - 1.
    std::array<bool, FlagCount> LabelChecked{};
    const std::array<CellRect, FlagCount> &LabelRects() const { return m_labelRects; }
    // The copies chosen in the printer's dialog (1 unless changed there).
    int Copies() const { return m_copies; }
    // Which labels hold no text (index as LabelChecked; none unless set): Print refuses a
    // selection of empty labels alone, which would print a blank sheet.
    void setEmptyLabels(const std::array<bool, FlagCount> &empty) { m_labelEmpty = empty; }

    QWidget *PaintBox() const { return m_paintBox; }
    QFrame *PagePanelFrame() const { return m_pagePanel; }

    void FormActivate();
    void DetermineRectangles();
    void SelectAllClick();
    void SelectnoneClick();
    bool AnyChecked() const;
    bool anyCheckedWithText() const;
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void HelpbuttonClick();
    // A press at a point of the paint box.
    void PaintBox1MouseDown(QPoint point);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    int m(double thousandths) const;
    void PaintBox1Paint();
    void FillLabelRect(QPainter &painter, const CellRect &rect, bool selected) const;
    int LabelCount() const;

    QPrinter &m_printer;
    int m_screenPPI = 96;
    int m_copies = 1;
    std::array<CellRect, FlagCount> m_labelRects{};
    std::array<bool, FlagCount> m_labelEmpty{};
    QFrame *m_pagePanel = nullptr;
    QLabel *m_pageLabel = nullptr;
    QWidget *m_paintBox = nullptr;
    QFrame *m_pageBottomPanel = nullptr;
};
