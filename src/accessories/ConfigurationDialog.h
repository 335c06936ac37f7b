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
class ConfigurationDialog final : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ConfigurationDialog)

public:
    explicit ConfigurationDialog(QWidget *parent = nullptr);

    // Replaces the report with these lines.
    void setReport(const QStringList &lines);

    void startUp();
    void copyReport();
    void closeReport();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_introLabel = nullptr;
    QPlainTextEdit *m_reportView = nullptr;
    QPushButton *m_copyButton = nullptr;
    QPushButton *m_closeButton = nullptr;
    QWidget *m_buttonPanel = nullptr;
    QPlainTextEdit *m_copyPasteMemo = nullptr;
};

// Gathers the facts, fills the report and shows it modally, centred with centerWindow;
// nothing is kept between openings.
void showConfigurationInformation(QWidget *parent, const ConfigurationPreferences &preferences);
