#pragma once

#include <QString>

#include <exception>

// The program's failures are exceptions carrying the text the user sees. One that no
// command catches reaches the user through the application's default error report.
class QuillaneError : public std::exception
{
public:
    explicit QuillaneError(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// Ends the current command with a message for the user: throws QuillaneError.
[[noreturn]] void fail(const QString &message);
