#pragma once

#include <QApplication>

// The application object. Its event dispatch is the program's default error report: an
// exception that escapes a command shows its text in a message box and the program runs
// on.
class QuillaneApplication final : public QApplication
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuillaneApplication)

public:
    QuillaneApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// Shows an exception's text the way an unhandled one would be shown.
void showDefaultErrorReport(const std::exception &error);
