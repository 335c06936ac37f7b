#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QTimer>

class MainWindow;

// A user at the keyboard, for the tests that kill the running program at random moments:
// once the page is open it types a fixed text into the labels through the key events a
// keyboard makes (Tab moving to the next label), one key every interval, and after each
// key appends "<ms> <keys typed so far>" to a log, ms on the monotonic clock
// (monotonicMilliseconds, the same in every process). A message box that
// comes up is read, logged as "message <its text>", and answered with its default button.
// main starts it when QUILLANE_TYPING_LOG names the log ("-" for standard output);
// nothing else does.
class ScriptedTyping final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ScriptedTyping)

public:
    ScriptedTyping(MainWindow &window, const QString &logPath, int intervalMs);

    // The keys, in order: "w0001 w0002 w0003", Tab, "w0004 w0005 w0006", Tab, ... One
    // group fits one line of a label of the commonest address sheets.
    static QString script();
    // The labels' texts after the first `keys` keys of the script, from label 1 on; the
    // labels after the last one typed into are left out.
    static QStringList labelsAfter(qsizetype keys);
    // The monotonic clock the log's times are on, in ms since its own start (boot).
    static qint64 monotonicMilliseconds();

private:
    void step();
    bool answerMessageBox();

    MainWindow &m_window;
    QFile m_log;
    QTimer m_timer;
    QString m_script;
    qsizetype m_typed = 0;
};
