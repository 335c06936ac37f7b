#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <optional>

// A CUPS scheduler of the test's own: cupsd in a temporary folder, listening on a socket
// there, with no queue and no default destination until the test adds them. While it
// lives, this process's libcups, and with it Qt's print support and the print jobs, talks
// to it instead of the machine's scheduler, which is left alone; $LPDEST and $PRINTER
// are unset meanwhile. The scheduler is stopped by its process id when the object goes.
//
// Queues are added disabled: a job waits in its queue, its document in the spool folder,
// and nothing prints.
class PrivateCupsServer
{
public:
    PrivateCupsServer();
    ~PrivateCupsServer();
    PrivateCupsServer(const PrivateCupsServer &) = delete;
    PrivateCupsServer &operator=(const PrivateCupsServer &) = delete;

    // Why there is no scheduler (cupsd or lpadmin not installed, or cupsd's own words), or
    // why the last change below failed (the tool's words); empty while all is well.
    const QString &whyNot() const { return m_whyNot; }

    // A queue of a PostScript printer taking Letter and A4, printing to /dev/null,
    // disabled.
    bool addQueue(const QString &name);
    bool removeQueue(const QString &name);
    bool setDefault(const QString &name);
    // The documents of the jobs waiting in the queue, oldest first.
    QStringList waitingDocuments(const QString &queue);

private:
    // A CUPS command-line tool run against this scheduler; its output, or nothing (with
    // the reason in m_whyNot) when it failed.
    std::optional<QString> run(const QString &tool, const QStringList &arguments);

    QTemporaryDir m_dir;
    QString m_socket;
    QProcess m_cupsd;
    QString m_whyNot;
    bool m_serving = false; // libcups is pointed at this scheduler
    std::optional<QByteArray> m_lpdest;
    std::optional<QByteArray> m_printer;
};
