#pragma once

#include <QDialog>
#include <QStringList>

#include "accessories/ConfigurationReport.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The configuration information report: facts about the program and the machine as
// editable text, with a button that copies the (possibly edited) text to the clipboard.
class TConfigurationInfo final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TConfigurationInfo)

public:
    explicit TConfigurationInfo(QWidget *parent = nullptr);

    // Replaces the report with these lines.
    void SetReport(const QStringList &lines);

    void FormActivate();
    void Button1Click();
    void Button2Click();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_label1 = nullptr;
    QPlainTextEdit *m_memo1 = nullptr;
    QPushButton *m_button1 = nullptr;
    QPushButton *m_button2 = nullptr;
    QWidget *m_panel1 = nullptr;
    QPlainTextEdit *m_copyPasteMemo = nullptr;
};

// Gathers the facts, fills the report and shows it modally, centred with CenterForm;
// nothing is kept between openings.
void ShowConfigurationInformation(QWidget *parent, const ConfigurationPreferences &preferences);
