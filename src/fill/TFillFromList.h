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
class TFillFromList final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TFillFromList)

public:
    // labelsPerPage bounds the first label; printing is offered, and chosen at first,
    // when canPrint.
    TFillFromList(int labelsPerPage, bool canPrint, const QString &folder, QWidget *parent = nullptr);

    QLineEdit *ListFileEdit = nullptr;
    QPushButton *ListBrowseButton = nullptr;
    QSpinBox *FirstLabelSpin = nullptr;
    QRadioButton *PrintRadio = nullptr;
    QSpinBox *CopiesSpin = nullptr;
    QRadioButton *PagesRadio = nullptr;
    QLineEdit *FolderEdit = nullptr;
    QPushButton *FolderBrowseButton = nullptr;
    QPushButton *okbutton = nullptr;
    QPushButton *CancelButton = nullptr;
    QPushButton *Helpbutton = nullptr;

    // The help topic of filling labels from a list.
    static constexpr int FillHelpContext = 1005;

    // Run by OK once the list and the folder are given; a QuillaneError it throws keeps
    // the dialog open and its message is shown.
    using Check = std::function<void(const TFillFromList &)>;
    void setCheck(Check check) { m_check = std::move(check); }
    void setListFileName(const QString &path);

    QString ListFileName() const;
    int FirstLabel() const;
    bool WritePages() const;
    int Copies() const;
    QString Folder() const;

    void ListBrowseButtonClick();
    void FolderBrowseButtonClick();
    void okbuttonClick();

private:
    void UpdateOutputControls();

    Check m_check;
};
