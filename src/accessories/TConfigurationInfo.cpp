/*
 * Shows the configuration report in a fixed-size dialog whose memo the user may edit before
 * copying it. ShowConfigurationInformation builds a dialog on the stack, fills the memo from
 * ConfigurationReportLines, centres it and runs it modally through Prompts. Button1Click copies
 * the memo's current lines to the clipboard with CRLF line ends and confirms with a message box.
 * Button2Click closes the dialog. Each showing scrolls the memo back to its top-left through
 * showEvent and FormActivate.
 */
#include "accessories/TConfigurationInfo.h"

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
#include "platform/CenterForm.h"
#include "platform/Identity.h"
#include "platform/Prompts.h"

TConfigurationInfo::TConfigurationInfo(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("ConfigurationInfo"));
    setWindowTitle(QStringLiteral("Configuration Information"));
    // CustomizeWindowHint with only WindowTitleHint asks for a title bar without the default
    // buttons, where the window manager honours the hints.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // Where the classic dialog face is missing, a face of the same width keeps the fixed
    // layout's texts inside their controls.
    QFont formFont;
    formFont.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"),
                          QStringLiteral("Liberation Sans")});
    formFont.setPixelSize(11);
    setFont(formFont);
    // The fixed size matches the absolute geometries below, which are pixel positions inside
    // 420×373.
    setFixedSize(420, 373);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label1->setGeometry(8, 6, 394, 79);
    m_label1->setText(QStringLiteral(
        "If you are sending a message to Caldora Technical Support, the following information "
        "can be very helpful.\n\n"
        "Press the Copy to Clipboard button below to copy this information to the Windows "
        "clipboard.  You may then use the Paste command  (or CTRL+V) to paste the information "
        "into your email program or word processor.\n\n"));

    m_memo1 = new QPlainTextEdit(this);
    m_memo1->setObjectName(QStringLiteral("Memo1"));
    m_memo1->setGeometry(8, 96, 397, 221);
    QFont memoFont(QStringLiteral("Courier New"));
    memoFont.setPixelSize(11);
    memoFont.setStyleHint(QFont::TypeWriter);
    m_memo1->setFont(memoFont);
    QPalette palette = m_memo1->palette();
    palette.setColor(QPalette::Text, Qt::black);
    m_memo1->setPalette(palette);
    // With wrapping off and no horizontal scroll bar, long lines are reached only by moving the
    // cursor. For that reason FormActivate resets the horizontal offset itself.
    m_memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_memo1->setTabChangesFocus(false);
    // Tab stops every eight characters, so the values start in one column after the
    // 13-character labels.
    m_memo1->setTabStopDistance(QFontMetricsF(memoFont).horizontalAdvance(QLatin1Char('x')) * 8);

    m_button1 = new QPushButton(QStringLiteral("Copy to Clipboard"), this);
    m_button1->setObjectName(QStringLiteral("Button1"));
    m_button1->setGeometry(153, 332, 111, 25);
    m_button2 = new QPushButton(QStringLiteral("OK"), this);
    m_button2->setObjectName(QStringLiteral("Button2"));
    m_button2->setGeometry(10, 332, 75, 25);

    // The panel is never shown. Its memo only receives a copy of the text in Button1Click.
    m_panel1 = new QWidget(this);
    m_panel1->setObjectName(QStringLiteral("Panel1"));
    m_panel1->hide();
    m_copyPasteMemo = new QPlainTextEdit(m_panel1);
    m_copyPasteMemo->setObjectName(QStringLiteral("CopyPasteMemo"));

    connect(m_button1, &QPushButton::clicked, this, &TConfigurationInfo::Button1Click);
    connect(m_button2, &QPushButton::clicked, this, &TConfigurationInfo::Button2Click);
}

void TConfigurationInfo::SetReport(const QStringList &lines)
{
    // Each string becomes one line of the memo. A string that itself holds '\n' becomes several
    // lines.
    m_memo1->setPlainText(lines.join(QLatin1Char('\n')));
}

void TConfigurationInfo::showEvent(QShowEvent *event)
{
    // The base handler runs first, then the cursor and scroll reset, so every showing starts at
    // the top-left.
    QDialog::showEvent(event);
    FormActivate();
}

void TConfigurationInfo::FormActivate()
{
    QTextCursor cursor = m_memo1->textCursor();
    cursor.movePosition(QTextCursor::Start);
    m_memo1->setTextCursor(cursor);
    m_memo1->ensureCursorVisible();
    // ensureCursorVisible only guarantees the start is in view, so the horizontal offset is set to
    // 0 explicitly.
    m_memo1->horizontalScrollBar()->setValue(0);
}

void TConfigurationInfo::Button1Click()
{
    // The memo's lines as they stand now, the user's edits included.
    m_copyPasteMemo->clear();
    QStringList lines;
    // Collecting the lines once lets the same list be joined with '\n' for the hidden memo and
    // with "\r\n" for the clipboard.
    for (QTextBlock block = m_memo1->document()->begin(); block.isValid(); block = block.next())
        lines.append(block.text());
    m_copyPasteMemo->setPlainText(lines.join(QLatin1Char('\n')));
    m_copyPasteMemo->selectAll();
    // The clipboard takes ownership of the QMimeData object, so it is not deleted here.
    auto *data = new QMimeData;
    data->setText(lines.join(QStringLiteral("\r\n")));
    QApplication::clipboard()->setMimeData(data);

    QMessageBox box(QMessageBox::Information, QStringLiteral("Configuration Information"),
                    QStringLiteral("Information copied to Windows clipboard"), QMessageBox::Ok, this);
    CenterForm(&box);
    Prompts::Current().RunDialog(box);
}

void TConfigurationInfo::Button2Click()
{
    accept();
}

void ShowConfigurationInformation(QWidget *parent, const ConfigurationPreferences &preferences)
{
    // The dialog lives on the stack and is destroyed on return, so edits to the report are lost
    // once it closes.
    TConfigurationInfo dialog(parent);
    const QLocale locale = QLocale::system();
    // The dialog is passed as the on-screen widget, so the screen figures come from whatever
    // screen it reports before it is shown.
    dialog.SetReport(ConfigurationReportLines(QDate::currentDate(), StartupDateTimePatterns(),
                                              GatherSystemFacts(&dialog), preferences,
                                              IniFileName(), locale));
    CenterForm(&dialog);
    // Called before running as well as from showEvent, so the memo also starts at its top-left
    // when it is first displayed.
    dialog.FormActivate();
    Prompts::Current().RunDialog(dialog);
}
