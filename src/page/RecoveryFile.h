#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

// What a recovery copy says about itself.
struct RecoveryInfo
{
    QString owner;      // the page file the changes belong to; empty for an untitled page
    QDateTime written;  // when the copy was made, UTC
    QString session;    // the running copy of the program that made it: 1 to 32 of 0-9a-f

    bool operator==(const RecoveryInfo &) const = default;
};

// The recovery copy of a page: the label page file, byte for byte as Save writes it, with
// a short trailer after the last cell, which readers of page files never read:
//
//   QLNRECOVERY 1\n
//   Owner: <the page file's path, UTF-8, percent-encoded; nothing for an untitled page>\n
//   Written: <yyyy-MM-ddTHH:mm:ss.zzzZ>\n
//   Session: <hex>\n
//   Page: <length of the page file part> <its SHA-256 in hex>\n
//   QLNRECOVERY <length of the lines above, 8 hex digits>\n
//
// So the copy opens as a page anywhere, and the last line finds the trailer from the end.
namespace RecoveryFile {

QByteArray write(const QByteArray &page, const RecoveryInfo &info);

struct Parts
{
    RecoveryInfo info;
    QByteArray page; // the page file part
};

// The trailer and the page part it describes; nullopt when the bytes have no trailer, a
// damaged one, or a page part that is not the one the trailer was written for.
std::optional<Parts> read(const QByteArray &bytes);

// A session name that read accepts (and that is safe inside a file name).
bool isSessionName(const QString &session);

} // namespace RecoveryFile
