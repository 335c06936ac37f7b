/*
 * Shows the configuration report in a fixed-layout dialog. showConfigurationInformation gathers
 * the machine facts, builds the lines with configurationReportLines, loads them into the editable
 * report view and runs the dialog modally. startUp scrolls the view back to the first line and the
 * left edge; it runs once before the dialog is run and again on every show event. Copying reads
 * the view's current text, so any edits the user made are what reach the clipboard, and a message
 * box then confirms the copy.
 */
#include "accessories/ConfigurationDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QLabel>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>

#include "accessories/SystemFacts.h"
#include "widgetbase/CenterWindow.h"
#include "platform/Identity.h"
#include "widgetbase/Prompts.h"
#include "widgetbase/CenterWindow.h"
#include "platform/ProgramMode.h"
#include "widgetbase/Prompts.h"

ConfigurationDialog::ConfigurationDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("configurationDialog"));
    setWindowTitle(QStringLiteral("Configuration Information"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Where the classic dialog face is missing, a face of the same width keeps the fixed
    // layout's texts inside their controls.
    QFont formFont;
    formFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                          QStringLiteral("Liberation Sans")});
    // A pixel size rather than a point size keeps the text the same size at any screen DPI, which
    // the absolute geometry below relies on.
    formFont.setPixelSize(11);
    setFont(formFont);
    setFixedSize(420, 373);

    m_introLabel = new QLabel(this);
    m_introLabel->setObjectName(QStringLiteral("introLabel"));
    m_introLabel->setWordWrap(true);
    m_introLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_introLabel->setGeometry(8, 6, 394, 79);
    m_introLabel->setText(QStringLiteral(
        "If you are sending a message to Caldora Technical Support, the following information "
        "can be very helpful.\n\n"
        "Press the Copy to Clipboard button below to copy this information to the Windows "
        "clipboard.  You may then use the Paste command  (or CTRL+V) to paste the information "
        "into your email program or word processor.\n\n"));

    m_reportView = new QPlainTextEdit(this);
    m_reportView->setObjectName(QStringLiteral("reportView"));
    m_reportView->setGeometry(8, 96, 397, 221);
    QFont memoFont(QStringLiteral("Courier New"));
    memoFont.setPixelSize(11);
    memoFont.setStyleHint(QFont::TypeWriter);
    m_reportView->setFont(memoFont);
    QPalette palette = m_reportView->palette();
    palette.setColor(QPalette::Text, Qt::black);
    m_reportView->setPalette(palette);
    // With no wrapping and no horizontal bar, long lines run off to the right; startUp resets the
    // horizontal position to 0.
    m_reportView->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_reportView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_reportView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab is typed into the text, which matches the tab-separated report, instead of moving focus.
    m_reportView->setTabChangesFocus(false);
    // Tab stops every eight characters, so the values start in one column after the
    // 13-character labels.
    m_reportView->setTabStopDistance(QFontMetricsF(memoFont).horizontalAdvance(QLatin1Char('x')) * 8);

    m_copyButton = new QPushButton(QStringLiteral("Copy to Clipboard"), this);
    m_copyButton->setObjectName(QStringLiteral("copyButton"));
    m_copyButton->setGeometry(153, 332, 111, 25);
    m_closeButton = new QPushButton(QStringLiteral("OK"), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setGeometry(10, 332, 75, 25);

    m_buttonPanel = new QWidget(this);
    m_buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    // The panel and the memo inside it stay hidden; copyReport fills the memo with the copied text
    // and selects it.
    m_buttonPanel->hide();
    m_copyPasteMemo = new QPlainTextEdit(m_buttonPanel);
    m_copyPasteMemo->setObjectName(QStringLiteral("copyPasteMemo"));

    connect(m_copyButton, &QPushButton::clicked, this, &ConfigurationDialog::copyReport);
    connect(m_closeButton, &QPushButton::clicked, this, &ConfigurationDialog::closeReport);
}

void ConfigurationDialog::setReport(const QStringList &lines)
{
    m_reportView->setPlainText(lines.join(QLatin1Char('\n')));
}

void ConfigurationDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    startUp();
}

void ConfigurationDialog::startUp()
{
    // Moving the cursor to the start and making it visible scrolls to the first line. The
    // horizontal bar is reset separately because it is switched off yet can still hold an offset.
    QTextCursor cursor = m_reportView->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_reportView->setTextCursor(cursor);
    m_reportView->ensureCursorVisible();
    m_reportView->horizontalScrollBar()->setValue(0);
}

void ConfigurationDialog::copyReport()
{
    // The memo's lines as they stand now, the user's edits included.
    m_copyPasteMemo->clear();
    QStringList lines;
    // Walking the document's blocks gives one string per line with no line separators, so the join
    // below chooses the line ending.
    for (QTextBlock block = m_reportView->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    m_copyPasteMemo->setPlainText(lines.join(QLatin1Char('\n')));
    m_copyPasteMemo->selectAll();
    auto *data = new QMimeData;
    // The clipboard gets \r\n line endings while the memo keeps \n. The clipboard takes ownership
    // of the QMimeData.
    data->setText(lines.join(QStringLiteral("\r\n")));
    QApplication::clipboard()->setMimeData(data);

    QMessageBox box(QMessageBox::Information, QStringLiteral("Configuration Information"),
                    QStringLiteral("Information copied to Windows clipboard"), QMessageBox::Ok, this);
    centerWindow(&box);
    Prompts::current().runDialog(box);
}

void ConfigurationDialog::closeReport()
{
    accept();
}

void showConfigurationInformation(QWidget *parent, const ConfigurationPreferences &preferences)
{
    ConfigurationDialog dialog(parent);
    // The system locale is used both for the date line and for the grouped counts.
    const QLocale locale = QLocale::system();
    dialog.setReport(configurationReportLines(QDate::currentDate(), startupDateTimePatterns(),
                                              gatherSystemFacts(&dialog), preferences,
                                              iniFileName(), locale));
    centerWindow(&dialog);
    // Scrolls to the start before the dialog runs; showEvent does it again when the dialog
    // appears.
    dialog.startUp();
    Prompts::current().runDialog(dialog);
}
