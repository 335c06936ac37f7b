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
// sheet to start at, and whether to print the sheets (how many copies) or to write one
// label page file per sheet into a folder. OK is refused, with a notice, until the list
// and (when writing pages) the folder are given, and while the check the caller set
// fails: the dialog then shows the check's message and stays open for the user to put
// the choice right.
class FillFromListDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FillFromListDialog)

public:
    // labelsPerPage bounds the first label; printing is offered, and chosen at first,
    // when canPrint.
    FillFromListDialog(int labelsPerPage, bool canPrint, const QString &folder, QWidget *parent = nullptr);

    QLineEdit *m_listFileEdit = nullptr;
    QPushButton *m_listBrowseButton = nullptr;
    QSpinBox *m_firstLabelSpin = nullptr;
    QRadioButton *m_printRadio = nullptr;
    QSpinBox *m_copiesSpin = nullptr;
    QRadioButton *m_pagesRadio = nullptr;
    QLineEdit *m_folderEdit = nullptr;
    QPushButton *m_folderBrowseButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_helpButton = nullptr;

    // The help topic of filling labels from a list.
    static constexpr int FillHelpContext = 1005;

    // Run by OK once the list and the folder are given; a QuillaneError it throws keeps
    // the dialog open and its message is shown.
    using Check = std::function<void(const FillFromListDialog &)>;
    void setCheck(Check check) { m_check = std::move(check); }
    void setListFileName(const QString &path);

    QString listFileName() const;
    int firstLabel() const;
    bool writePages() const;
    int copies() const;
    QString folder() const;

    void browseForList();
    void browseForFolder();
    void acceptFill();

private:
    void updateOutputControls();

    Check m_check;
};
