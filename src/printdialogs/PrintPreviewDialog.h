#pragma once

#include <QDialog>
#include <QImage>

#include <array>
#include <functional>
#include <optional>

#include "platform/PrinterNudges.h"
#include "printing/SheetPreview.h"
#include "page/LabelLayout.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

// The print preview: the sheets of a print document as the print draws them (a
// SheetPreview on the metrics of the printer it goes to), one at a time on a grey ground,
// with zoom (the whole sheet, the sheet's width, 25 to 300 % of the paper's size on the
// screen) and the way from sheet to sheet. Copies are not repeated: a document printed N
// times shows each of its sheets once, marked "x N". The outlines of the labels, which
// are never printed, can be drawn under the print; they are off at first. Print runs the
// print the caller gives and closes the preview.
class PrintPreviewDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PrintPreviewDialog)

public:
    // The help topic of the print preview.
    static constexpr int PreviewHelpContext = 1008;
    // The zoom: a percentage of ZoomSteps or one of these.
    enum Fit { WholeSheet = -1, SheetWidth = -2 };
    static constexpr std::array<int, 8> ZoomSteps{25, 50, 75, 100, 125, 150, 200, 300};

    explicit PrintPreviewDialog(SheetPreview preview, QWidget *parent = nullptr);

    // The labels whose outlines the Label outlines box draws: where the print with these
    // nudges puts them. Without, the box is not offered.
    void setOutlines(const LabelLayout &layout, const PrinterNudges &nudges);
    // How many times each sheet prints (1 unless set).
    void setCopies(int copies);
    // What Print runs. It returns false when it did not go ahead after all (the user said
    // No to a question it asked) and throws QuillaneError when it failed, which is
    // reported: either way the preview stays open. Otherwise the preview closes
    // (Accepted). Without it, Print is disabled and its hint says why.
    void setPrint(std::function<bool()> print, const QString &whyNot = QString());

    int sheetCount() const { return m_preview.sheetCount(); }
    int sheetIndex() const { return m_sheet; }
    int copies() const { return m_copies; }
    int zoom() const { return m_zoom; }
    bool outlinesShown() const { return m_outlinesShown; }
    // The sheet shown as drawn (device pixels) and its resolution in screen pixels per
    // inch of paper.
    const QImage &sheetImage() const { return m_image; }
    double sheetDpi() const { return m_dpi; }

    void showSheet(int index);
    void showFirstSheet() { showSheet(0); }
    void showPreviousSheet() { showSheet(m_sheet - 1); }
    void showNextSheet() { showSheet(m_sheet + 1); }
    void showLastSheet() { showSheet(sheetCount() - 1); }
    void setZoom(int zoom);
    void zoomIn();
    void zoomOut();
    void setOutlinesShown(bool shown);
    void printSheets();
    void showHelp();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildControls();
    void fitSheetLabel();
    // "Sheet 3 of 1,667" in the locale's numbers; "No sheets".
    static QString sheetText(int sheet, int count);
    void renderSheet();
    void updateControls();
    // Screen pixels per inch of paper for the zoom, within what an image may hold.
    double dpiFor(int zoom) const;
    // The zoom as a percentage, the fits included.
    double effectivePercent() const;

    SheetPreview m_preview;
    std::optional<LabelLayout> m_outlineLayout;
    PrinterNudges m_outlineNudges;
    std::function<bool()> m_print;
    int m_sheet = 0;
    int m_copies = 1;
    int m_zoom = WholeSheet;
    bool m_outlinesShown = false;
    double m_dpi = 0;
    QImage m_image;

    QToolButton *m_firstButton = nullptr;
    QToolButton *m_previousButton = nullptr;
    QLabel *m_sheetLabel = nullptr;
    QToolButton *m_nextButton = nullptr;
    QToolButton *m_lastButton = nullptr;
    QLabel *m_copiesLabel = nullptr;
    QToolButton *m_zoomOutButton = nullptr;
    QComboBox *m_zoomBox = nullptr;
    QToolButton *m_zoomInButton = nullptr;
    QCheckBox *m_outlinesCheck = nullptr;
    QPushButton *m_printButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QScrollArea *m_scrollArea = nullptr;
    QLabel *m_sheetView = nullptr;
};
