#pragma once

#include <QDialog>
#include <QRect>

#include <array>

#include "page/LabelLayout.h"
#include "page/PageGeometry.h"
#include "printing/PrintChoice.h"
#include "page/PageGeometry.h"

class QCheckBox;
class QFrame;
class QLabel;
class QSpinBox;
class QPrinter;
class QPushButton;
class QToolButton;

// The label selection dialog of a print command: a one-fifth miniature of the page with
// every label drawn light red (to be printed) or white, toggled by a press on it, All and
// None, the name of the printer, the printer's dialog for the printer and the number of
// copies. Accepted (Print) only while at least one label with text is selected.
//
// Print Preview and Export as PDF choose their labels here too: for a preview its button
// reads Preview; for a PDF it reads Export, the copies are a number of the dialog's own
// instead of the printer's, and a check box says whether the printer's nudges apply.
class LabelSelectionDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabelSelectionDialog)

public:
    static constexpr int FlagCount = 501;

    enum class Purpose { Print, Preview, ExportPdf };

    // printer: the printer the run will use; Setup changes it, and its copy count is read
    // back as copies().
    explicit LabelSelectionDialog(QPrinter &printer, QWidget *parent = nullptr);

    // The page whose labels are chosen; set before the dialog is shown.
    void setPageLayout(const LabelLayout &layout);
    // Print unless set; set before the dialog is shown.
    void setPurpose(Purpose purpose);
    Purpose purpose() const { return m_purpose; }

    int screenPpi() const { return m_screenPpi; }
    // Whether each label is to be printed; index r x numberAcross + c, i.e. cell number - 1.
    const std::array<bool, FlagCount> &checkedLabels() const { return m_labelChecked; }
    void setLabelChecked(int index, bool checked);
    const std::array<CellRect, FlagCount> &labelRects() const { return m_labelRects; }
    // The copies chosen in the printer's dialog (1 unless changed there); for a PDF, in
    // the dialog's own copies field.
    int copies() const;
    // For a PDF: whether the printer's nudges move the labels (off unless checked).
    bool applyNudges() const;
    // The labels checked and the copies as a print run takes them, with the printer's
    // nudges given (for a PDF only when Apply the printer nudges is checked).
    PrintChoice choice(const PrinterNudges &printerNudges) const;
    // Which labels hold no text (index as checkedLabels(); none unless set): Print refuses a
    // selection of empty labels alone, which would print a blank sheet.
    void setEmptyLabels(const std::array<bool, FlagCount> &empty) { m_labelEmpty = empty; }

    QWidget *miniature() const { return m_miniature; }
    // "Printer: <queue>" under the miniature; hidden for a PDF.
    QLabel *printerLabel() const { return m_printerLabel; }
    QFrame *pagePanelFrame() const { return m_pagePanel; }

    void startUp();
    void determineRectangles();
    void selectAll();
    void selectNone();
    bool anyChecked() const;
    bool anyCheckedWithText() const;
    void printChosen();
    // Setup: the printer's dialog, for the printer and the number of copies.
    void setUpPrinter();
    void cancel();
    void showHelp();
    // A press at a point of the miniature.
    void onMiniatureClicked(QPoint point);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    int m(double thousandths) const;
    void paintMiniature();
    void fillLabelRect(QPainter &painter, const CellRect &rect, bool selected) const;
    int labelCount() const;
    void showPrinterName();

    QPrinter &m_printer;
    LabelLayout m_layout;
    std::array<bool, FlagCount> m_labelChecked{};
    int m_screenPpi = 96;
    int m_copies = 1;
    std::array<CellRect, FlagCount> m_labelRects{};
    std::array<bool, FlagCount> m_labelEmpty{};
    QFrame *m_pagePanel = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_printerLabel = nullptr;
    QWidget *m_miniature = nullptr;
    QFrame *m_pageBottomPanel = nullptr;
    QFrame *m_buttonBar = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_setupButton = nullptr;
    Purpose m_purpose = Purpose::Print;
    QSpinBox *m_copiesSpin = nullptr;     // for a PDF only
    QCheckBox *m_applyNudgesCheck = nullptr; // for a PDF only
};
