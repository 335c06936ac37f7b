/*
 * Drives the main window like a person at the keyboard: a precise timer calls step once per
 * interval, and each call first answers any modal message box, then sends the next character of a
 * fixed script as a key press and release. The script is built once in the constructor, and
 * m_typed counts the keys already sent. Each key sent adds one log line with the time and that
 * count. labelsAfter rebuilds the script on its own, so a checker can work out the expected label
 * texts for any logged count.
 */
#include "app/ScriptedTyping.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "app/MainWindow.h"
#include "richtexteditor/RichTextEditor.h"

namespace {
constexpr int WordsPerLabel = 3;
constexpr int Words = 3000;

// Maps a script character to its key code. Only tab, space, digits and letters occur in the
// script; for example, 'w' becomes Qt::Key_A + 22, which is Qt::Key_W.
Qt::Key keyFor(QChar c)
{
    if (c == QLatin1Char('\t'))
        return Qt::Key_Tab;
    if (c == QLatin1Char(' '))
        return Qt::Key_Space;
    if (c.isDigit())
        return Qt::Key(Qt::Key_0 + c.digitValue());
    return Qt::Key(Qt::Key_A + (c.toLower().unicode() - 'a'));
}
} // namespace

// Starting the timer records its current reading, and msecsSinceReference returns that reading in
// milliseconds.
qint64 ScriptedTyping::monotonicMilliseconds()
{
    QElapsedTimer clock;
    clock.start();
    return clock.msecsSinceReference();
}

ScriptedTyping::ScriptedTyping(MainWindow &window, const QString &logPath, int intervalMs)
    : m_window(window)
    , m_log(logPath)
    , m_script(script())
{
    // "-": standard output, a pipe, which a file size limit set for the test does not stop.
    const bool opened = logPath == QStringLiteral("-")
                            ? m_log.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered)
                            : m_log.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
    if (!opened)
        qWarning("typing log %s cannot be written", qPrintable(logPath));
    // A coarse timer could shift ticks by several milliseconds, so the logged times would no
    // longer follow the interval.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ScriptedTyping::step);
    m_timer.start(intervalMs);
}

QString ScriptedTyping::script()
{
    QString text;
    // Each word takes six characters, for example "w0007" and a space, and every third word ends
    // with a tab instead of a space. That gives 18000 keys for 3000 words.
    for (int word = 1; word <= Words; ++word) {
        text += QLatin1Char('w') + QStringLiteral("%1").arg(word, 4, 10, QLatin1Char('0'));
        text += word % WordsPerLabel == 0 ? QLatin1Char('\t') : QLatin1Char(' ');
    }
    return text;
}

QStringList ScriptedTyping::labelsAfter(qsizetype keys)
{
    // Example: with 18 keys, the text is "w0001 w0002 w0003\t", and the split gives that label
    // plus an empty one, which is dropped. With 0 keys, the only piece is empty, so the result is
    // an empty list.
    QStringList labels = script().left(keys).split(QLatin1Char('\t'));
    while (!labels.isEmpty() && labels.constLast().isEmpty())
        labels.removeLast();
    return labels;
}

bool ScriptedTyping::answerMessageBox()
{
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return false;
    QString text = box->text();
    // Line breaks are flattened so that each message takes exactly one log line.
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    m_log.write(QByteArray("message " + text.toUtf8() + '\n'));
    if (QAbstractButton *button = box->defaultButton())
        button->click();
    else
        box->accept();
    return true;
}

void ScriptedTyping::step()
{
    // No key is typed in a tick that answered a box; typing resumes on the next tick.
    if (answerMessageBox())
        return;
    if (m_window.isStartupPending() || !m_window.isEditorOpen() || m_typed >= m_script.size())
        return;
    if (!m_window.isActiveWindow())
        m_window.activateWindow();
    const QChar c = m_script.at(m_typed);
    // Keys go to whatever widget has focus, the way a real keyboard's keys would, so a Tab goes
    // through the same filters as a user's Tab.
    QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : m_window.editor();
    QKeyEvent press(QEvent::KeyPress, keyFor(c), Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, keyFor(c), Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &release);
    // The count is raised before logging, so a logged number includes the key just sent.
    ++m_typed;
    m_log.write(QByteArray(QByteArray::number(monotonicMilliseconds()) + ' '
                           + QByteArray::number(m_typed) + '\n'));
}
