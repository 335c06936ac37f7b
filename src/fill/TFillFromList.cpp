/*
 * Builds the fill-from-list dialog's controls in one grid, wires their buttons, and refuses OK
 * until the choices hold. Text fields show paths with native separators, while the getters hand
 * them back trimmed and with forward slashes, so the browse handlers and okbuttonClick work on one
 * form. The two output radio buttons decide, through UpdateOutputControls, whether the copies box
 * or the folder field and its browse button can be used. okbuttonClick checks the list file, then
 * the folder, then the caller's check, and only accepts when all three pass.
 */
#include "fill/TFillFromList.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>

#include "platform/Cursors.h"
#include "platform/Help.h"
#include "platform/Prompts.h"
#include "platform/QuillaneError.h"

// Qt::CustomizeWindowHint with only WindowTitleHint gives a title bar that shows the title without
// the default window buttons.
TFillFromList::TFillFromList(int labelsPerPage, bool canPrint, const QString &folder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("FillFromList"));
    setWindowTitle(QStringLiteral("Fill from Address List"));
    setFont(QFont(QStringLiteral("Arial"), 8));

    auto *grid = new QGridLayout(this);
    auto *listLabel = new QLabel(QStringLiteral("&Address list:"), this);
    ListFileEdit = new QLineEdit(this);
    ListFileEdit->setObjectName(QStringLiteral("ListFileEdit"));
    ListFileEdit->setMinimumWidth(280);
    ListFileEdit->setToolTip(QStringLiteral("A comma-, semicolon- or tab-separated list with a header row"));
    listLabel->setBuddy(ListFileEdit);
    ListBrowseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    ListBrowseButton->setObjectName(QStringLiteral("ListBrowseButton"));
    // Browse buttons are not auto-default, so Enter in a line edit still reaches okbutton, the
    // default button.
    ListBrowseButton->setAutoDefault(false);
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(ListFileEdit, 0, 1);
    grid->addWidget(ListBrowseButton, 0, 2);

    auto *firstLabel = new QLabel(QStringLiteral("&Start at label:"), this);
    FirstLabelSpin = new QSpinBox(this);
    FirstLabelSpin->setObjectName(QStringLiteral("FirstLabelSpin"));
    // The upper bound is kept at least 1 so the range stays valid: labelsPerPage 0 or less gives
    // the range 1 to 1.
    FirstLabelSpin->setRange(1, std::max(1, labelsPerPage));
    FirstLabelSpin->setToolTip(QStringLiteral("The labels of the first sheet before this one are used already"));
    firstLabel->setBuddy(FirstLabelSpin);
    grid->addWidget(firstLabel, 1, 0);
    grid->addWidget(FirstLabelSpin, 1, 1, Qt::AlignLeft);

    PrintRadio = new QRadioButton(QStringLiteral("&Print the sheets, copies:"), this);
    PrintRadio->setObjectName(QStringLiteral("PrintRadio"));
    CopiesSpin = new QSpinBox(this);
    CopiesSpin->setObjectName(QStringLiteral("CopiesSpin"));
    CopiesSpin->setRange(1, 999);
    grid->addWidget(PrintRadio, 2, 0);
    grid->addWidget(CopiesSpin, 2, 1, Qt::AlignLeft);

    PagesRadio = new QRadioButton(QStringLiteral("&Write label page files to:"), this);
    PagesRadio->setObjectName(QStringLiteral("PagesRadio"));
    FolderEdit = new QLineEdit(QDir::toNativeSeparators(folder), this);
    FolderEdit->setObjectName(QStringLiteral("FolderEdit"));
    FolderBrowseButton = new QPushButton(QStringLiteral("B&rowse..."), this);
    FolderBrowseButton->setObjectName(QStringLiteral("FolderBrowseButton"));
    FolderBrowseButton->setAutoDefault(false);
    grid->addWidget(PagesRadio, 3, 0);
    grid->addWidget(FolderEdit, 3, 1);
    grid->addWidget(FolderBrowseButton, 3, 2);

    auto *buttons = new QHBoxLayout;
    okbutton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Ok"), this);
    okbutton->setObjectName(QStringLiteral("okbutton"));
    okbutton->setDefault(true);
    CancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setAutoDefault(false);
    Helpbutton = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Help"), this);
    Helpbutton->setObjectName(QStringLiteral("Helpbutton"));
    Helpbutton->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(okbutton);
    buttons->addWidget(CancelButton);
    buttons->addWidget(Helpbutton);
    grid->addLayout(buttons, 4, 0, 1, 3);

    // When printing is not possible, its radio is disabled and the pages radio is checked instead,
    // so one of the two is always checked.
    PrintRadio->setEnabled(canPrint);
    (canPrint ? PrintRadio : PagesRadio)->setChecked(true);
    // Called by hand once, because the toggled connection below is made only afterwards; it sets
    // the starting enabled state.
    UpdateOutputControls();

    connect(Helpbutton, &QPushButton::clicked, this, [] { ShowHelpContext(FillHelpContext); });
    AddHelpKey(this, FillHelpContext);
    connect(ListBrowseButton, &QPushButton::clicked, this, &TFillFromList::ListBrowseButtonClick);
    connect(FolderBrowseButton, &QPushButton::clicked, this, &TFillFromList::FolderBrowseButtonClick);
    // Only PrintRadio is connected: the two radios share a parent and are auto-exclusive, so a
    // change of either one toggles PrintRadio.
    connect(PrintRadio, &QRadioButton::toggled, this, &TFillFromList::UpdateOutputControls);
    connect(okbutton, &QPushButton::clicked, this, &TFillFromList::okbuttonClick);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TFillFromList::setListFileName(const QString &path)
{
    // The field keeps native separators; ListFileName converts them back, so a path set here
    // round-trips.
    ListFileEdit->setText(QDir::toNativeSeparators(path));
}

QString TFillFromList::ListFileName() const
{
    // Trimmed, so a field holding only blanks counts as empty in okbuttonClick.
    return QDir::fromNativeSeparators(ListFileEdit->text().trimmed());
}

int TFillFromList::FirstLabel() const
{
    return FirstLabelSpin->value();
}

bool TFillFromList::WritePages() const
{
    return PagesRadio->isChecked();
}

int TFillFromList::Copies() const
{
    return CopiesSpin->value();
}

QString TFillFromList::Folder() const
{
    return QDir::fromNativeSeparators(FolderEdit->text().trimmed());
}

void TFillFromList::UpdateOutputControls()
{
    CopiesSpin->setEnabled(PrintRadio->isChecked());
    FolderEdit->setEnabled(PagesRadio->isChecked());
    FolderBrowseButton->setEnabled(PagesRadio->isChecked());
}

void TFillFromList::ListBrowseButtonClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Address List");
    const QFileInfo current(ListFileName());
    // With no list yet, the dialog opens in the output folder; otherwise it opens in the list's
    // own folder with its file name preselected.
    request.directory = ListFileName().isEmpty() ? Folder() : current.absolutePath();
    request.fileName = ListFileName().isEmpty() ? QString() : current.fileName();
    request.filter = QStringLiteral("Address lists (*.csv *.txt *.tsv);;All files (*)");
    // When no path comes back, the field keeps its text.
    if (const std::optional<QString> path = Prompts::Current().OpenFileName(this, request))
        ListFileEdit->setText(QDir::toNativeSeparators(*path));
}

void TFillFromList::FolderBrowseButtonClick()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Folder for the Label Page Files");
    request.directory = Folder();
    if (const std::optional<QString> folder = Prompts::Current().ChooseFolder(this, request))
        FolderEdit->setText(QDir::toNativeSeparators(*folder));
}

void TFillFromList::okbuttonClick()
{
    // The checks run in a fixed order, and the first one that fails shows a notice, puts focus on
    // the field to fix and leaves the dialog open.
    if (ListFileName().isEmpty() || !QFileInfo(ListFileName()).isFile()) {
        Prompts::Current().Inform(this, ListFileName().isEmpty()
                                            ? QStringLiteral("Choose the address list to fill the labels from.")
                                            : QStringLiteral("File: ") + ListFileName() + QStringLiteral("\rdoes not exist"));
        ListFileEdit->setFocus();
        return;
    }
    // A folder is needed only when writing page files; when printing, an empty folder is allowed.
    if (WritePages() && Folder().isEmpty()) {
        Prompts::Current().Inform(this, QStringLiteral("Choose the folder for the label page files."));
        FolderEdit->setFocus();
        return;
    }
    // The caller's check is optional and runs only after the cheap checks pass; the busy cursor is
    // held just while it runs.
    if (m_check) {
        try {
            BusyCursor busy;
            m_check(*this);
        } catch (const QuillaneError &error) {
            // Only QuillaneError is caught here; its message is shown and the dialog stays open.
            Prompts::Current().Inform(this, error.Message());
            ListFileEdit->setFocus();
            return;
        }
    }
    // Reached only when every check passed.
    accept();
}
