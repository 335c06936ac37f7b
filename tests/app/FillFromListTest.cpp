/*
 * Drives the main window's Fill from Address List command end to end, with the fixture's queued
 * prompt answers acting for the user. SetUp builds a model label from {{Name}}, {{Street}} and
 * {{City}} fields, saves it as Xmas.QLN, leaves one unsaved change and writes a three-address
 * list. answer() queues the replies that the dialog, its Browse buttons and the confirmation use,
 * in that order. Each test triggers fillFromListAction, then checks the prompt log and the files
 * or PDF written, and uses pageState() to check that the page on screen is left exactly as it was.
 * The progress tests find the SheetProgressDialog with a zero-interval QTimer and press its
 * Cancel.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

#include "MainWindowTestFixture.h"
#include "../fill/ScopedLocale.h"
#include "../printing/PrintTestSupport.h"
#include "filldialog/FillFromListDialog.h"
#include "platform/Identity.h"
#include "printdialogs/PrintCommands.h"
#include "printdialogs/SheetProgressDialog.h"
#include "platform/ProgramMode.h"
#include "printdialogs/PrintCommands.h"
#include "printdialogs/SheetProgressDialog.h"
#include "richtext/RichText.h"
#include "richtexteditor/RichTextEditor.h"
#include "page/FilerReader.h"
#include "page/LabelPageFile.h"
#include "page/LabelPage.h"
#include "pageeditor/PagePanel.h"

namespace {

// The dialog's title. Every expected prompt line carries it after the prompt kind, as in "Confirm:
// Fill from Address List: ...".
const QString Caption = QStringLiteral("Fill from Address List");

// One run of the dialog as answer() plays it. An empty folder selects printing with copies; any
// other folder selects writing page files into it.
struct DialogChoice
{
    QString list;       // through the Browse button
    // The 1-based label on the first sheet where filling starts; 30 is the last label of a
    // 30-label sheet.
    int firstLabel = 1;
    QString folder;     // empty: print
    // Used only on the print route; answer() ignores it when a folder is given.
    int copies = 1;
};

class FillFromList : public MainWindowTest
{
protected:
    // Order matters. The action must be disabled while no page is shown. The model must be typed
    // before saving, so that Xmas.QLN exists to name the Xmas-001.QLN files. The extra space must
    // come after saving, so tests can check that filling neither saves the page nor clears its
    // modified state.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        start();
        EXPECT_FALSE(control<QAction>(*m_window, "fillFromListAction")->isEnabled()) << "no page shown";
        newPage();
        EXPECT_TRUE(control<QAction>(*m_window, "fillFromListAction")->isEnabled());
        // Label 1 is the model: name, then street and city.
        QTest::keyClicks(m_window->editor(), QStringLiteral("{{Name}}"));
        QTest::keyClick(m_window->editor(), Qt::Key_Return);
        QTest::keyClicks(m_window->editor(), QStringLiteral("{{Street}} {{City}}"));
        // The answer for the Save As prompt that savePageAs() raises.
        m_prompts.saveAnswers = {filePath(QStringLiteral("Xmas.QLN"))};
        m_window->savePageAs();
        // This space ends the second model line, which is why filled labels read "1 Oak Road
        // Springfield ": filling uses the page as shown, not the saved file.
        QTest::keyClicks(m_window->editor(), QStringLiteral(" ")); // a change not saved
        ASSERT_TRUE(m_window->isModified());
        list = filePath(QStringLiteral("friends.csv"));
        // Semicolon-separated. Bob Baker has an empty Street and City, which the first test
        // expects to leave his label holding the name alone.
        writeFileBytes(list, "Name;Street;City\nAnn Archer;1 Oak Road;Springfield\nBob Baker;;\nCy Cole;3 Pine;Ogden\n");
        // Clears the save's answers and log, so each test's log starts with its own fill.
        m_prompts.reset();
    }
    QString filePath(const QString &name) const { return m_folder->file(name); }

    // A list of `people` addresses, "Person 1" on, written to long.csv; its path.
    QString writeLongList(int people) const
    {
        // Filled from label 1, 300 people make 300 / 30 = 10 sheets, and 2000 make 67, since 66.7
        // is rounded up.
        QByteArray bytes = "Name;Street;City\n";
        for (int n = 1; n <= people; ++n)
            bytes += "Person " + QByteArray::number(n) + ";" + QByteArray::number(n) + " Oak Road;Springfield\n";
        const QString path = filePath(QStringLiteral("long.csv"));
        writeFileBytes(path, bytes);
        return path;
    }

    // Answers the fill dialog: the list through Browse, the first label, pages or print.
    void answer(const DialogChoice &choice)
    {
        // The Open and Folder answers are queued ahead of the dialog answer and are used when its
        // Browse buttons are clicked, so the log reads Dialog, Open, Folder, then the
        // confirmation.
        m_prompts.openAnswers.push_back(choice.list);
        if (!choice.folder.isEmpty())
            m_prompts.folderAnswers.push_back(choice.folder);
        m_prompts.dialogAnswers.push_back([choice](QDialog &d) {
            auto &dialog = dynamic_cast<FillFromListDialog &>(d);
            // Browse comes first, so the list path arrives from the queued Open answer before the
            // other fields are set.
            QTest::mouseClick(dialog.m_listBrowseButton, Qt::LeftButton);
            dialog.m_firstLabelSpin->setValue(choice.firstLabel);
            // An empty folder means the print route, and only then are copies set.
            if (choice.folder.isEmpty()) {
                dialog.m_printRadio->setChecked(true);
                dialog.m_copiesSpin->setValue(choice.copies);
            } else {
                dialog.m_pagesRadio->setChecked(true);
                QTest::mouseClick(dialog.m_folderBrowseButton, Qt::LeftButton);
            }
            QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
            // 0 means the dialog stayed open, for example after a warning.
            return dialog.result();
        });
    }

    // The page as it would be saved, and the window's document state.
    QByteArray pageState() const
    {
        // Joins the saved bytes, M or - for modified, the file name, the current cell, and E or -
        // for the editor. One comparison thus catches a fill that changed the content, saved,
        // renamed, moved the current cell or closed the editor.
        return m_window->page().writeBytes() + (m_window->isModified() ? "M" : "-") + m_window->currentFileName().toUtf8()
               + QByteArray::number(m_window->currentCell()) + (m_window->isEditorShown() ? "E" : "-");
    }

    // Path of friends.csv, the three-address list written in SetUp.
    QString list;
};

// Starting at label 30, the first of the 3 addresses takes the last label of sheet 1 (cells[29])
// and the other 2 spill onto sheet 2. That makes 2 sheets and 2 files, named from Xmas.QLN with a
// three-digit counter.
TEST_F(FillFromList, WritesOnePageFilePerSheetAndLeavesThePageOnScreenAsItWas)
{
    const QByteArray before = pageState();
    const QString out = filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    answer({list, 30, out});
    // A single yes answers the question before writing; the folder is empty, so no replace
    // question comes up.
    m_prompts.confirmAnswers = {true};
    control<QAction>(*m_window, "fillFromListAction")->trigger();

    // Messages show the folder with the platform's separators, so the expectations convert the
    // path too.
    const QString native = QDir::toNativeSeparators(out);
    EXPECT_EQ(m_prompts.log,
              (QStringList{QStringLiteral("Dialog: ") + Caption, QStringLiteral("Open: Open Address List"),
                           QStringLiteral("Folder: Folder for the Label Page Files"),
                           QStringLiteral("Confirm: %1: friends.csv holds 3 addresses; starting at label 30 they fill 2 "
                                          "sheets of 30 labels.\r\rWrite Xmas-001.QLN to Xmas-002.QLN in %2?")
                               .arg(Caption, native),
                           QStringLiteral("Inform: Wrote 2 label page files in %1.").arg(native)}));
    EXPECT_EQ(pageState(), before);

    const PageContents first = LabelPageFile::read(FilerReader::readFileBytes(out + QStringLiteral("/Xmas-001.QLN")));
    // Each written sheet keeps the model page's layout.
    EXPECT_EQ(first.layout, m_window->page().layout());
    // Labels before the starting label stay empty.
    EXPECT_TRUE(first.cells[0].isEmpty());
    EXPECT_EQ(first.cells[29].plainText(), QStringLiteral("Ann Archer\n1 Oak Road Springfield "));
    const PageContents second = LabelPageFile::read(FilerReader::readFileBytes(out + QStringLiteral("/Xmas-002.QLN")));
    // Bob's empty street and city leave no second line, not even the space between the two fields.
    EXPECT_EQ(second.cells[0].plainText(), QStringLiteral("Bob Baker"));
    EXPECT_EQ(second.cells[1].plainText(), QStringLiteral("Cy Cole\n3 Pine Ogden "));

    // Again into the same folder: the files there are replaced only when the user agrees.
    m_prompts.reset();
    // Marks Xmas-002.QLN so it can be seen whether the second fill touches it.
    writeFileBytes(out + QStringLiteral("/Xmas-002.QLN"), "keep");
    // From label 1 the 3 addresses fit one sheet, so only Xmas-001.QLN is planned. It exists from
    // the first run, which gives the "1 of these files" in the replace question.
    answer({list, 1, out});
    // Yes to the fill question, no to replacing the existing file.
    m_prompts.confirmAnswers = {true, false};
    control<QAction>(*m_window, "fillFromListAction")->trigger();
    EXPECT_EQ(m_prompts.log.last(),
              QStringLiteral("Confirm: %1: 1 of these files exists already in %2. Replace it?").arg(Caption, native));
    // Xmas-002.QLN is outside this fill, so it keeps its bytes.
    EXPECT_EQ(FilerReader::readFileBytes(out + QStringLiteral("/Xmas-002.QLN")), QByteArray("keep"));
    EXPECT_EQ(pageState(), before);
}

TEST_F(FillFromList, PrintsTheSheetsOnThePrinter)
{
    const QString pdf = filePath(QStringLiteral("filled.pdf"));
    // The window's printer is pointed at a PDF file so the printed sheets can be read back as
    // text.
    QPrinter &printer = m_window->printerSettings().printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    printer.setPageSize(QPageSize(QPageSize::A4)); // the page's layout is on Letter paper
    // Enables the Print choice, which the dialog disables when no printer is present.
    setPrinterPresent(true);
    const QByteArray before = pageState();
    // From label 2, the 3 addresses fit one sheet, and 2 copies give a two-page PDF.
    answer({list, 2, QString(), 2});
    m_prompts.confirmAnswers = {true};
    control<QAction>(*m_window, "fillFromListAction")->trigger();
    // Puts the window's printer back to native output after the PDF run.
    printer.setOutputFileName(QString());
    printer.setOutputFormat(QPrinter::NativeFormat);

    EXPECT_EQ(m_prompts.log.last(),
              QStringLiteral("Confirm: %1: friends.csv holds 3 addresses; starting at label 2 they fill 1 sheet of "
                             "30 labels.\r\rPrint it, 2 times?")
                  .arg(Caption));
    EXPECT_EQ(pageState(), before);
    for (int page : {1, 2}) {
        QProcess text;
        // pdftotext -f N -l N extracts page N alone, and "-" sends the text to standard output.
        text.start(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                 QString::number(page), pdf, QStringLiteral("-")});
        // Waits at most 30 seconds for the tool.
        text.waitForFinished(30000);
        const QString words = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(words.contains(QStringLiteral("Ann Archer")) && words.contains(QStringLiteral("Cy Cole"))
                    && words.contains(QStringLiteral("Ogden")))
            << page << words.toStdString();
        // No unfilled {{...}} field may reach the printout.
        EXPECT_FALSE(words.contains(QStringLiteral("{{"))) << page;
    }
    // Both copies are 612 by 792 points, which is Letter. The sheets follow the page's layout, not
    // the A4 size set on the printer.
    EXPECT_EQ(pdfPageSizes(pdf), (std::vector<QSizeF>{QSizeF(612, 792), QSizeF(612, 792)}));
}

// No confirm answer is queued, so the question is answered No. The warnings found while checking
// are still listed in the question, before anything would be written.
TEST_F(FillFromList, NothingHappensUnlessConfirmed)
{
    const QByteArray before = pageState();
    const QString out = filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString warn = filePath(QStringLiteral("warn.csv"));
    writeFileBytes(warn, "Name;Street;City\nAnn;1 Oak;Paris\n\xe4\xb8\xad;2 Elm;Rome\n");
    answer({warn, 1, out});
    control<QAction>(*m_window, "fillFromListAction")->trigger(); // "No" to the question
    EXPECT_EQ(m_prompts.log.last(),
              QStringLiteral("Confirm: %1: warn.csv holds 2 addresses; starting at label 1 they fill 1 sheet of 30 "
                             "labels.\r\rPlease check:\rline 3: \"\u4e2d\" in column Name cannot be shown in the font "
                             "Arial\r\rWrite Xmas-001.QLN in %2?")
                  .arg(Caption, QDir::toNativeSeparators(out)));
    // Declining leaves the output folder empty.
    EXPECT_TRUE(QDir(out).isEmpty());
    EXPECT_EQ(pageState(), before);
}

// Contacts fill like any list; the contacts left out for want of an address are named
// with the other warnings.
TEST_F(FillFromList, ContactsWithoutAnAddressAreNamedBeforeFilling)
{
    const QString out = filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString contacts = filePath(QStringLiteral("contacts.vcf"));
    // Two vCards: the first has only a name and a phone, the second a home ADR whose street and
    // locality fields end up as the Street and City on the label.
    writeFileBytes(contacts, "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Eve Noaddress\r\nTEL:555\r\nEND:VCARD\r\n"
                             "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Archer\r\nADR;TYPE=HOME:;;1 Oak Road;Springfield;;;\r\n"
                             "END:VCARD\r\n");
    answer({contacts, 1, out});
    m_prompts.confirmAnswers = {true};
    control<QAction>(*m_window, "fillFromListAction")->trigger();
    // Only the contact with an address is counted ("1 address"). log.contains finds the question
    // wherever it falls in the log.
    EXPECT_TRUE(m_prompts.log.contains(
        QStringLiteral("Confirm: %1: contacts.vcf holds 1 address; starting at label 1 they fill 1 sheet of 30 labels."
                       "\r\rPlease check:\rline 1: the contact \"Eve Noaddress\" has no postal address and is left out"
                       "\r\rWrite Xmas-001.QLN in %2?")
            .arg(Caption, QDir::toNativeSeparators(out))))
        << m_prompts.log.join(QLatin1Char('\n')).toStdString();
    const PageContents sheet = LabelPageFile::read(FilerReader::readFileBytes(out + QStringLiteral("/Xmas-001.QLN")));
    // Eve is skipped, so Ann takes the first label.
    EXPECT_EQ(sheet.cells[0].plainText(), QStringLiteral("Ann Archer\n1 Oak Road Springfield "));
}

// A list that cannot be read, or that does not fit the model, is reported in the dialog,
// which stays open with the user's choices until a good list is given.
TEST_F(FillFromList, ABadListOrModelIsReportedAndTheDialogStaysOpen)
{
    const QByteArray before = pageState();
    const QString out = filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // Each file fails a different read or model check. The message is the Warn text that follows
    // the caption. The expectation for twice.csv treats "Street" and "street" as the same column.
    const struct
    {
        const char *file;
        QByteArray bytes;
        QString message;
    } bad[] = {
        {"bad.csv", "Name,Street,City\nAnn,1 Oak,Paris\nBob,2 Elm\n",
         QStringLiteral("bad.csv: line 3: 2 fields, but the header row has 3 columns")},
        {"other.csv", "Name,City\nAnn,Paris\n",
         QStringLiteral("other.csv: the field \u00abStreet\u00bb of the model label names no column of the list "
                        "(its columns: Name, City)")},
        {"photo.csv", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16),
         QStringLiteral("photo.csv: the list holds zero bytes: it is not a text file, or UTF-16 without a byte-order "
                        "mark (save it as UTF-8 or as Unicode text)")},
        {"empty.csv", "", QStringLiteral("empty.csv: the list is empty")},
        {"twice.csv", "Name,Street,City,street\nAnn,1 Oak,Paris,2 Elm\n",
         QStringLiteral("twice.csv: the field \u00abStreet\u00bb of the model label names the column \"Street\", which "
                        "appears more than once in the header row of the list")},
        {"cut.xlsx", QByteArray("PK\x03\x04\x14\0\0\0\x08\0", 10),
         QStringLiteral("cut.xlsx: the file is a damaged zip archive (a spreadsheet is one): its directory is missing or "
                        "damaged; the file may be cut short")},
    };
    // All files are written before the dialog opens, because the dialog answer tries them in turn.
    for (const auto &b : bad)
        writeFileBytes(filePath(QString::fromLatin1(b.file)), b.bytes);
    // One dialog session tries every bad list. Each OK must warn and leave the dialog open, with
    // no folder prompt and no question.
    m_prompts.dialogAnswers.push_back([&](QDialog &d) {
        auto &dialog = dynamic_cast<FillFromListDialog &>(d);
        // Pages, folder and label 7 are set once, before the bad lists, to show that failed OKs
        // keep them.
        dialog.m_pagesRadio->setChecked(true);
        dialog.m_folderEdit->setText(out);
        dialog.m_firstLabelSpin->setValue(7);
        for (const auto &b : bad) {
            SCOPED_TRACE(b.file);
            dialog.m_listFileEdit->setText(filePath(QString::fromLatin1(b.file)));
            QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
            EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
            EXPECT_EQ(m_prompts.log.last(), QStringLiteral("Warn: ") + Caption + QStringLiteral(": ") + b.message);
            // No override cursor may be left set after a failed read.
            EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        }
        // Put right: the choices made stand.
        dialog.m_listFileEdit->setText(list);
        QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
        return dialog.result();
    });
    control<QAction>(*m_window, "fillFromListAction")->trigger(); // "No" to the question
    // Exactly one warning per bad file, with no Inform and no Error.
    EXPECT_EQ(m_prompts.log.filter(QStringLiteral("Warn: ")).size(), qsizetype(std::size(bad)));
    EXPECT_TRUE(m_prompts.log.filter(QStringLiteral("Inform: ")).isEmpty());
    EXPECT_TRUE(m_prompts.log.filter(QStringLiteral("Error: ")).isEmpty()) << m_prompts.log.join(QLatin1Char('\n')).toStdString();
    // Label 7 was kept, and from there the 3 addresses fit one sheet.
    EXPECT_EQ(m_prompts.log.last(),
              QStringLiteral("Confirm: %1: friends.csv holds 3 addresses; starting at label 7 they fill 1 sheet of 30 "
                             "labels.\r\rWrite Xmas-001.QLN in %2?")
                  .arg(Caption, QDir::toNativeSeparators(out)));
    EXPECT_TRUE(QDir(out).isEmpty());
    EXPECT_EQ(pageState(), before);
}

TEST_F(FillFromList, TheLastListIsRememberedInThePreferences)
{
    // Opens the dialog, records the list it starts with, and cancels it.
    const auto startsWith = [this](const QString &expected) {
        QString shown;
        m_prompts.dialogAnswers.push_back([&shown](QDialog &d) {
            shown = dynamic_cast<FillFromListDialog &>(d).listFileName();
            return int(QDialog::Rejected);
        });
        control<QAction>(*m_window, "fillFromListAction")->trigger();
        EXPECT_EQ(shown, expected);
    };
    startsWith(QString()); // nothing filled from yet

    const QString out = filePath(QStringLiteral("out"));
    answer({list, 1, out});
    control<QAction>(*m_window, "fillFromListAction")->trigger(); // read, then "No" to the question
    const QByteArray ini = readFileBytes(iniFileName());
    // The absolute path is saved under [Fill] once the list has been read, even though the fill
    // was then declined.
    const QByteArray line = "[Fill]\nAddressList=" + QFileInfo(list).absoluteFilePath().toUtf8() + '\n';
    EXPECT_TRUE(ini.contains(line)) << ini.constData();
    startsWith(list);

    // Saving the other preferences keeps it; a list that was not filled from is not kept.
    m_window->savePreferences();
    const QString bad = filePath(QStringLiteral("bad.csv"));
    // A header with only Name leaves the model's Street field without a column. This list fails,
    // so it must not replace the remembered one.
    writeFileBytes(bad, "Name\n");
    m_prompts.dialogAnswers.push_back([&](QDialog &d) {
        auto &dialog = dynamic_cast<FillFromListDialog &>(d);
        dialog.m_listFileEdit->setText(bad);
        QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
        // Rejected after the failed OK, so the session ends without filling.
        return int(QDialog::Rejected);
    });
    control<QAction>(*m_window, "fillFromListAction")->trigger();
    startsWith(list);
}

TEST_F(FillFromList, TheDialogWantsAListAndAFolder)
{
    m_prompts.dialogAnswers.push_back([this](QDialog &d) {
        auto &dialog = dynamic_cast<FillFromListDialog &>(d);
        EXPECT_FALSE(dialog.m_printRadio->isEnabled()) << "no printer";
        const auto *noPrinter = dialog.findChild<QLabel *>(QStringLiteral("noPrinterLabel"));
        EXPECT_EQ(noPrinter ? noPrinter->text() : QString(), QStringLiteral("No printer is set up on this computer"))
            << "the dialog says why it cannot print";
        EXPECT_TRUE(dialog.m_copiesSpin->isHidden());
        EXPECT_TRUE(dialog.m_pagesRadio->isChecked());
        // The first label can be at most 30, the label count of one sheet.
        EXPECT_EQ(dialog.m_firstLabelSpin->maximum(), 30);
        // The folder starts as the one holding Xmas.QLN, given as filePath() with its last
        // character cut.
        EXPECT_EQ(dialog.folder(), m_folder->filePath().chopped(1));
        // Called directly with no list. Each of the three calls meets one missing input (no list,
        // a missing file, no folder) and only warns.
        dialog.acceptFill();
        dialog.m_listFileEdit->setText(filePath(QStringLiteral("missing.csv")));
        dialog.acceptFill();
        dialog.m_listFileEdit->setText(list);
        dialog.m_folderEdit->clear();
        dialog.acceptFill();
        // None of the calls accepted the dialog.
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        return int(QDialog::Rejected);
    });
    // Set before the trigger, so the dialog opens without a printer.
    setPrinterPresent(false);
    control<QAction>(*m_window, "fillFromListAction")->trigger();
    // The exact log shows that each failed check warns once and nothing else is asked.
    EXPECT_EQ(m_prompts.log,
              (QStringList{QStringLiteral("Dialog: ") + Caption,
                           QStringLiteral("Warn: %1: Choose the address list to fill the labels from.").arg(Caption),
                           QStringLiteral("Warn: %1: File: ").arg(Caption) + filePath(QStringLiteral("missing.csv"))
                               + QStringLiteral("\rdoes not exist"),
                           QStringLiteral("Warn: %1: Choose the folder for the label page files.").arg(Caption)}));
}

// Reading and checking a long list shows its progress, counting the addresses; Cancel
// there leaves the dialog open as it was, nothing asked or written. The counts are in the
// locale's format, there and in the question that follows the check.
TEST_F(FillFromList, CheckingALongListShowsItsProgressAndCancelChangesNothing)
{
    // 2000 addresses from label 1 make 67 sheets of 30, since 2000 / 30 = 66.7 is rounded up.
    const QString longList = writeLongList(2000);
    const QString out = filePath(QStringLiteral("out"));
    // Each locale's grouping separator must appear both in the progress label and in the count in
    // the question: 2,000 in US English and 2.000 in German.
    const struct
    {
        QLocale locale;
        const char *shown;
        const char *counts;
    } cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "Address 1 of 2,000", "long.csv holds 2,000 addresses"},
        {QLocale(QLocale::German, QLocale::Germany), "Address 1 of 2.000", "long.csv holds 2.000 addresses"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        // The locale applies to this case only, for the object's lifetime.
        const ScopedLocale locale(c.locale);
        // Clears the previous case's log and answers.
        m_prompts.reset();
        QString shown;
        int resultAfterCancel = -1;
        m_prompts.dialogAnswers.push_back([&](QDialog &d) {
            auto &dialog = dynamic_cast<FillFromListDialog &>(d);
            dialog.setListFileName(longList);
            dialog.m_pagesRadio->setChecked(true);
            dialog.m_folderEdit->setText(out);
            // The user presses Cancel once the progress shows an address checked.
            QTimer user;
            // A zero-interval timer fires whenever the event loop runs, including inside the modal
            // progress dialog. It can therefore press Cancel there the way a user would.
            QObject::connect(&user, &QTimer::timeout, [&] {
                for (QWidget *window : QApplication::topLevelWidgets()) {
                    auto *progress = qobject_cast<SheetProgressDialog *>(window);
                    // Skips other top-level windows and waits until at least one address is
                    // counted.
                    if (!progress || !progress->isVisible() || progress->m_progressBar->value() < 1)
                        continue;
                    shown = progress->windowTitle() + QLatin1Char('|') + progress->m_whatLabel->text()
                            + QLatin1Char('|') + progress->m_sheetLabel->text();
                    QTest::mouseClick(progress->m_cancelButton, Qt::LeftButton);
                    // Stopped so it cannot also cancel the second run.
                    user.stop();
                }
            });
            user.start(0);
            QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
            // Stopped again in case Cancel never happened, so the second OK runs to the end.
            user.stop();
            resultAfterCancel = dialog.result();
            // Cancel keeps the chosen list and the pages choice.
            EXPECT_EQ(dialog.listFileName(), longList);
            EXPECT_TRUE(dialog.writePages());
            // Again, left to finish: the question follows.
            QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
            return dialog.result();
        });
        control<QAction>(*m_window, "fillFromListAction")->trigger(); // "No" to the question

        // The first progress step reads "Address 1 of" the total, in the locale's number format.
        EXPECT_EQ(shown, Caption + QStringLiteral("|Reading and checking ") + QDir::toNativeSeparators(longList)
                             + QLatin1Char('|') + QString::fromUtf8(c.shown));
        EXPECT_EQ(resultAfterCancel, 0) << "the dialog stays open";
        // Only the dialog and the question are logged; Cancel itself raises no message.
        ASSERT_EQ(m_prompts.log.size(), 2) << m_prompts.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(m_prompts.log[0], QStringLiteral("Dialog: ") + Caption);
        EXPECT_TRUE(m_prompts.log[1].startsWith(QStringLiteral("Confirm: %1: %2; starting at label 1 they fill 67 "
                                                               "sheets of 30 labels.")
                                                    .arg(Caption, QString::fromUtf8(c.counts))))
            << m_prompts.log[1].toStdString();
        // The test never creates out, so its absence shows nothing was written, either by the
        // cancelled run or by the declined one.
        EXPECT_FALSE(QFileInfo::exists(out));
        // The progress dialog must no longer be among the top-level widgets.
        for (QWidget *window : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<SheetProgressDialog *>(window), nullptr) << "the progress dialog is gone";
    }
}

// A long fill shows its progress, and Cancel there stops it cleanly: a PDF is not
// written at all, page files written before the Cancel stay (each a whole sheet) and
// the message names them.
TEST_F(FillFromList, CancelInTheProgressDialogStopsTheFill)
{
    // 300 addresses from label 1 make 10 sheets, hence "Sheet 1 of 10" and "1 of 10 files".
    const QString longList = writeLongList(300);
    const QString out = filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    const QString native = QDir::toNativeSeparators(out);
    const QString pdf = out + QStringLiteral("/long.pdf");

    // Both output routes. A PDF is written whole or not at all, while page files keep each whole
    // sheet written before Cancel.
    const struct
    {
        const char *name;
        bool pdf;
        QString message;
        QStringList files;
    } cases[] = {
        {"Write PDF", true,
         QStringLiteral("Inform: Writing the PDF was stopped; %1 was not written.").arg(QDir::toNativeSeparators(pdf)),
         {}},
        {"Write pages", false,
         QStringLiteral("Inform: Writing the label page files was stopped. 1 of 10 files was written in %1 "
                        "(Xmas-001.QLN); the other sheets were not written.")
             .arg(native),
         {QStringLiteral("Xmas-001.QLN")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        m_prompts.reset();
        m_prompts.dialogAnswers.push_back([&](QDialog &d) {
            auto &dialog = dynamic_cast<FillFromListDialog &>(d);
            dialog.setListFileName(longList);
            if (c.pdf) {
                dialog.m_pdfRadio->setChecked(true);
                dialog.setPdfFileName(pdf);
            } else {
                dialog.m_pagesRadio->setChecked(true);
                dialog.m_folderEdit->setText(out);
            }
            QTest::mouseClick(dialog.m_okButton, Qt::LeftButton);
            return dialog.result();
        });
        // Yes to the question, so writing starts.
        m_prompts.confirmAnswers = {true};
        // The user presses Cancel once the dialog shows a sheet done (not while the list
        // is checked).
        QString shown;
        QTimer user;
        // The timer runs from the trigger on, through both the checking and the writing progress.
        // Only the writing stage is cancelled, once one sheet is done.
        QObject::connect(&user, &QTimer::timeout, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<SheetProgressDialog *>(window);
                if (!progress || !progress->isVisible() || progress->m_progressBar->value() < 1
                    || !progress->m_whatLabel->text().startsWith(QStringLiteral("Writing")))
                    continue;
                shown = progress->windowTitle() + QLatin1Char('|') + progress->m_whatLabel->text() + QLatin1Char('|')
                        + progress->m_sheetLabel->text();
                QTest::mouseClick(progress->m_cancelButton, Qt::LeftButton);
                user.stop();
            }
        });
        user.start(0);
        control<QAction>(*m_window, "fillFromListAction")->trigger();
        // Stopped so the timer does not act in the next case.
        user.stop();

        EXPECT_EQ(shown, Caption + QLatin1Char('|')
                             + (c.pdf ? QStringLiteral("Writing ") + QDir::toNativeSeparators(pdf)
                                      : QStringLiteral("Writing label page files in ") + native)
                             + QStringLiteral("|Sheet 1 of 10"));
        EXPECT_EQ(m_prompts.log.last(), c.message);
        // Hidden files are listed too, so nothing partial or temporary may remain beside the kept
        // files. In the PDF case the list is empty, which includes the PDF itself.
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::Hidden), c.files);
        for (QWidget *window : QApplication::topLevelWidgets())
            EXPECT_EQ(qobject_cast<SheetProgressDialog *>(window), nullptr) << "the progress dialog is gone";
    }
}

} // namespace
