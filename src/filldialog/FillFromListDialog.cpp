/*
 * Collects how to fill labels from an address list: the list file, the label to start at, and one
 * of three outputs. The outputs are printing with a copy count, page files in a folder, or one
 * PDF. The radio choices enable only their own fields, through updateOutputControls(). Ok and
 * Preview both run choiceIsComplete(), which checks the list file, then the chosen output's path
 * (for Ok only), then the optional m_check callback. Ok then accepts, while Preview calls the
 * m_preview callback and closes with PrintedResult when it returns true. The getters return
 * trimmed paths with '/' separators.
 */
#include "filldialog/FillFromListDialog.h"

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

#include "widgetbase/CommandGuard.h"
#include "widgetbase/Help.h"
#include "widgetbase/Prompts.h"
#include "platform/QuillaneError.h"

FillFromListDialog::FillFromListDialog(int labelsPerPage, bool canPrint, const QString &folder, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("fillFromListDialog"));
    setWindowTitle(QStringLiteral("Fill from Address List"));
    setFont(QFont(QStringLiteral("Arial"), 8));

    auto *grid = new QGridLayout(this);
    auto *listLabel = new QLabel(QStringLiteral("&Address list:"), this);
    m_listFileEdit = new QLineEdit(this);
    m_listFileEdit->setObjectName(QStringLiteral("listFileEdit"));
    m_listFileEdit->setMinimumWidth(280);
    m_listFileEdit->setToolTip(QStringLiteral("A comma-, semicolon- or tab-separated list with a header row, "
                                                "a spreadsheet (.ods, .xlsx: its first sheet) or contacts (.vcf)"));
    listLabel->setBuddy(m_listFileEdit);
    m_listBrowseButton = new QPushButton(QStringLiteral("&Browse..."), this);
    m_listBrowseButton->setObjectName(QStringLiteral("listBrowseButton"));
    // Browse and other buttons are not auto-default, so Enter in an edit field presses Ok, the
    // only default button.
    m_listBrowseButton->setAutoDefault(false);
    grid->addWidget(listLabel, 0, 0);
    grid->addWidget(m_listFileEdit, 0, 1);
    grid->addWidget(m_listBrowseButton, 0, 2);

    auto *firstLabel = new QLabel(QStringLiteral("&Start at label:"), this);
    m_firstLabelSpin = new QSpinBox(this);
    m_firstLabelSpin->setObjectName(QStringLiteral("firstLabelSpin"));
    // A layout giving zero or fewer labels per page still yields a valid range, 1 to 1.
    m_firstLabelSpin->setRange(1, std::max(1, labelsPerPage));
    m_firstLabelSpin->setToolTip(QStringLiteral("The labels of the first sheet before this one are used already"));
    firstLabel->setBuddy(m_firstLabelSpin);
    grid->addWidget(firstLabel, 1, 0);
    grid->addWidget(m_firstLabelSpin, 1, 1, Qt::AlignLeft);

    m_printRadio = new QRadioButton(QStringLiteral("&Print the sheets, copies:"), this);
    m_printRadio->setObjectName(QStringLiteral("printRadio"));
    m_copiesSpin = new QSpinBox(this);
    m_copiesSpin->setObjectName(QStringLiteral("copiesSpin"));
    m_copiesSpin->setRange(1, 999);
    m_previewButton = new QPushButton(QStringLiteral("Pre&view"), this);
    m_previewButton->setObjectName(QStringLiteral("previewButton"));
    m_previewButton->setToolTip(QStringLiteral("See the filled sheets as they will print"));
    m_previewButton->setAutoDefault(false);
    // Stays hidden until setPreview() supplies a callback.
    m_previewButton->hide();
    grid->addWidget(m_printRadio, 2, 0);
    grid->addWidget(m_copiesSpin, 2, 1, Qt::AlignLeft);
    grid->addWidget(m_previewButton, 2, 2);

    m_pagesRadio = new QRadioButton(QStringLiteral("&Write label page files to:"), this);
    m_pagesRadio->setObjectName(QStringLiteral("pagesRadio"));
    m_folderEdit = new QLineEdit(QDir::toNativeSeparators(folder), this);
    m_folderEdit->setObjectName(QStringLiteral("folderEdit"));
    m_folderBrowseButton = new QPushButton(QStringLiteral("B&rowse..."), this);
    m_folderBrowseButton->setObjectName(QStringLiteral("folderBrowseButton"));
    m_folderBrowseButton->setAutoDefault(false);
    grid->addWidget(m_pagesRadio, 3, 0);
    grid->addWidget(m_folderEdit, 3, 1);
    grid->addWidget(m_folderBrowseButton, 3, 2);

    m_pdfRadio = new QRadioButton(QStringLiteral("Write P&DF"), this);
    m_pdfRadio->setObjectName(QStringLiteral("pdfRadio"));
    m_pdfRadio->setToolTip(QStringLiteral("Every sheet a page of one PDF file, at the layout's places"));
    m_pdfFileEdit = new QLineEdit(this);
    m_pdfFileEdit->setObjectName(QStringLiteral("pdfFileEdit"));
    m_pdfBrowseButton = new QPushButton(QStringLiteral("Br&owse..."), this);
    m_pdfBrowseButton->setObjectName(QStringLiteral("pdfBrowseButton"));
    m_pdfBrowseButton->setAutoDefault(false);
    grid->addWidget(m_pdfRadio, 4, 0);
    grid->addWidget(m_pdfFileEdit, 4, 1);
    grid->addWidget(m_pdfBrowseButton, 4, 2);

    auto *buttons = new QHBoxLayout;
    m_okButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogOkButton), QStringLiteral("Ok"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogCancelButton), QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    m_helpButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogHelpButton), QStringLiteral("Help"), this);
    m_helpButton->setObjectName(QStringLiteral("helpButton"));
    m_helpButton->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);
    buttons->addWidget(m_helpButton);
    grid->addLayout(buttons, 5, 0, 1, 3);

    // Without a printer the print choice is disabled and the pages choice starts checked. Radio
    // buttons sharing this parent are exclusive, so checking one clears the others.
    m_printRadio->setEnabled(canPrint);
    (canPrint ? m_printRadio : m_pagesRadio)->setChecked(true);
    if (!canPrint) {
        // Said where the copies would be, not left to a greyed-out choice.
        m_copiesSpin->hide();
        // Takes the grid cell of the hidden copies spin box.
        m_noPrinterLabel = new QLabel(QStringLiteral("No printer is set up on this computer"), this);
        m_noPrinterLabel->setObjectName(QStringLiteral("noPrinterLabel"));
        grid->addWidget(m_noPrinterLabel, 2, 1);
    }
    // Called directly because the toggled connections below are made after the initial check.
    updateOutputControls();

    connect(m_helpButton, &QPushButton::clicked, this, [] { showHelpContext(FillHelpContext); });
    addHelpKey(this, FillHelpContext);
    connect(m_listBrowseButton, &QPushButton::clicked, this, &FillFromListDialog::browseForList);
    connect(m_folderBrowseButton, &QPushButton::clicked, this, &FillFromListDialog::browseForFolder);
    connect(m_pdfBrowseButton, &QPushButton::clicked, this, &FillFromListDialog::browseForPdf);
    // The PDF radio needs no connection of its own: any change among the three exclusive buttons
    // turns print or pages on or off, and that fires one of these.
    connect(m_printRadio, &QRadioButton::toggled, this, &FillFromListDialog::updateOutputControls);
    connect(m_pagesRadio, &QRadioButton::toggled, this, &FillFromListDialog::updateOutputControls);
    // The preview's errors (a printer that cannot take the paper) are reported; the
    // dialog stays.
    connect(m_previewButton, &QPushButton::clicked, this, guarded(this, &FillFromListDialog::previewFill));
    // Not wired to accept() directly, so that an incomplete choice keeps the dialog open.
    connect(m_okButton, &QPushButton::clicked, this, &FillFromListDialog::acceptFill);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void FillFromListDialog::setPreview(Preview preview)
{
    m_preview = std::move(preview);
    // The button appears only while a callback is set; an empty one hides it again.
    m_previewButton->setVisible(bool(m_preview));
}

void FillFromListDialog::setPdfFileName(const QString &path)
{
    m_pdfFileEdit->setText(QDir::toNativeSeparators(path));
}

void FillFromListDialog::setListFileName(const QString &path)
{
    m_listFileEdit->setText(QDir::toNativeSeparators(path));
}

QString FillFromListDialog::listFileName() const
{
    // Trimmed and converted to '/' separators, so on Windows "C:\lists\a.csv" typed in the field
    // returns as "C:/lists/a.csv".
    return QDir::fromNativeSeparators(m_listFileEdit->text().trimmed());
}

int FillFromListDialog::firstLabel() const
{
    return m_firstLabelSpin->value();
}

bool FillFromListDialog::writePages() const
{
    return m_pagesRadio->isChecked();
}

bool FillFromListDialog::writePdf() const
{
    return m_pdfRadio->isChecked();
}

QString FillFromListDialog::pdfFileName() const
{
    return QDir::fromNativeSeparators(m_pdfFileEdit->text().trimmed());
}

int FillFromListDialog::copies() const
{
    return m_copiesSpin->value();
}

QString FillFromListDialog::folder() const
{
    return QDir::fromNativeSeparators(m_folderEdit->text().trimmed());
}

void FillFromListDialog::updateOutputControls()
{
    // Each output's fields are enabled only while their own radio is checked.
    m_copiesSpin->setEnabled(m_printRadio->isChecked());
    m_folderEdit->setEnabled(m_pagesRadio->isChecked());
    m_folderBrowseButton->setEnabled(m_pagesRadio->isChecked());
    m_pdfFileEdit->setEnabled(m_pdfRadio->isChecked());
    m_pdfBrowseButton->setEnabled(m_pdfRadio->isChecked());
}

void FillFromListDialog::browseForList()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Open Address List");
    const QFileInfo current(listFileName());
    // With no list chosen yet, browsing starts in the output folder; otherwise it starts in the
    // chosen file's folder with its name preselected.
    request.directory = listFileName().isEmpty() ? folder() : current.absolutePath();
    request.fileName = listFileName().isEmpty() ? QString() : current.fileName();
    request.filter = QStringLiteral("Address lists (*.csv *.txt *.tsv *.ods *.fods *.xlsx *.vcf *.vcard);;All files (*)");
    if (const std::optional<QString> path = Prompts::current().openFileName(this, request))
        m_listFileEdit->setText(QDir::toNativeSeparators(*path));
}

void FillFromListDialog::browseForFolder()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Folder for the Label Page Files");
    request.directory = folder();
    // This local folder hides the member function of the same name only within this statement.
    if (const std::optional<QString> folder = Prompts::current().chooseFolder(this, request))
        m_folderEdit->setText(QDir::toNativeSeparators(*folder));
}

void FillFromListDialog::browseForPdf()
{
    FileDialogRequest request;
    request.title = QStringLiteral("Write the Sheets to a PDF File");
    const QFileInfo current(pdfFileName());
    // Starts where the list browser does: the output folder, or the current PDF file's folder and
    // name.
    request.directory = pdfFileName().isEmpty() ? folder() : current.absolutePath();
    request.fileName = pdfFileName().isEmpty() ? QString() : current.fileName();
    request.filter = QStringLiteral("PDF files (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    if (const std::optional<QString> path = Prompts::current().saveFileName(this, request))
        m_pdfFileEdit->setText(QDir::toNativeSeparators(*path));
}

void FillFromListDialog::acceptFill()
{
    // true also checks that the chosen output has a folder or file name.
    if (choiceIsComplete(true))
        accept();
}

void FillFromListDialog::previewFill()
{
    // A preview needs no folder or file: it writes nothing.
    if (m_preview && choiceIsComplete(false) && m_preview(*this))
        done(PrintedResult);
}

bool FillFromListDialog::choiceIsComplete(bool output)
{
    // Warns under the dialog's title, moves the focus to the field at fault and returns false, so
    // each check below ends in one statement.
    const auto refuse = [this](const QString &why, QWidget *where) {
        Prompts::current().warn(this, why, windowTitle());
        where->setFocus();
        return false;
    };
    // An empty path and a path that is not a file, such as a folder, are both refused; the message
    // depends on whether anything was typed.
    if (listFileName().isEmpty() || !QFileInfo(listFileName()).isFile()) {
        return refuse(listFileName().isEmpty()
                          ? QStringLiteral("Choose the address list to fill the labels from.")
                          : QStringLiteral("File: ") + listFileName() + QStringLiteral("\rdoes not exist"),
                      m_listFileEdit);
    }
    // Output destinations are checked only for Ok, and only for being non-empty, not for existing.
    if (output && writePages() && folder().isEmpty())
        return refuse(QStringLiteral("Choose the folder for the label page files."), m_folderEdit);
    if (output && writePdf() && pdfFileName().isEmpty())
        return refuse(QStringLiteral("Choose the PDF file to write the sheets to."), m_pdfFileEdit);
    // The callback runs last, after the cheaper checks. A false return keeps the dialog open with
    // no warning from here, while a QuillaneError it throws is shown and moves the focus to the
    // list field.
    if (m_check) {
        try {
            if (!m_check(*this))
                return false;
        } catch (const QuillaneError &error) {
            return refuse(error.message(), m_listFileEdit);
        }
    }
    return true;
}
