#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// Asks how to fill labels from an address list: the list file, the label of the first
// sheet to start at, and whether to print the sheets (how many copies), to write one
// label page file per sheet into a folder or to write them all to one PDF file. OK is
// refused, with a warning, until the list and (when writing) the folder or the file are
// given, and while the check the caller set fails: the dialog then shows the check's
// message and stays open for the user to put the choice right; a check the user stopped
// leaves it open without a word. Preview checks the same way and then runs the caller's
// preview; a preview that printed the sheets closes the dialog with PrintedResult.
class FillFromListDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FillFromListDialog)

public:
    // labelsPerPage bounds the first label; printing is offered, and chosen at first,
    // when canPrint; otherwise the dialog says there is no printer.
    FillFromListDialog(int labelsPerPage, bool canPrint, const QString &folder, QWidget *parent = nullptr);

    QLineEdit *m_listFileEdit = nullptr;
    QPushButton *m_listBrowseButton = nullptr;
    QSpinBox *m_firstLabelSpin = nullptr;
    QRadioButton *m_printRadio = nullptr;
    QSpinBox *m_copiesSpin = nullptr;
    QRadioButton *m_pagesRadio = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QPushButton *m_folderBrowseButton = nullptr;
    QPushButton *m_previewButton = nullptr;
    QRadioButton *m_pdfRadio = nullptr;
    QLineEdit *m_pdfFileEdit = nullptr;
    QPushButton *m_pdfBrowseButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_helpButton = nullptr;
    QLabel *m_noPrinterLabel = nullptr; // only without a printer

    // The help topic of filling labels from a list.
    static constexpr int FillHelpContext = 1005;

    // Run by OK once the list and the folder are given; a QuillaneError it throws keeps
    // the dialog open and its message is shown. It returns false when the user stopped
    // it, which keeps the dialog open as it was.
    using Check = std::function<bool(const FillFromListDialog &)>;
    void setCheck(Check check) { m_check = std::move(check); }
    // Run by Preview once the check passed; returns true when the sheets were printed
    // from the preview. Without it, there is no preview.
    using Preview = std::function<bool(const FillFromListDialog &)>;
    void setPreview(Preview preview);
    static constexpr int PrintedResult = 3;
    void setListFileName(const QString &path);
    void setPdfFileName(const QString &path);

    QString listFileName() const;
    int firstLabel() const;
    bool writePages() const;
    bool writePdf() const;
    int copies() const;
    QString folder() const;
    QString pdfFileName() const;

    void browseForList();
    void browseForFolder();
    void browseForPdf();
    void acceptFill();
    void previewFill();

private:
    void updateOutputControls();
    // The list, the folder or file (for output) and the check, with a notice on the
    // first that fails.
    bool choiceIsComplete(bool output);

    Check m_check;
    Preview m_preview;
};
