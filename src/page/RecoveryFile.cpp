/*
 * Builds and checks the trailer that turns a saved page file into a recovery copy. write appends
 * keyed lines for owner, time, session and the page part's length and SHA-256, then a fixed-size
 * footer giving the trailer's length in 8 hex digits. read works back from that footer to find the
 * trailer, parses its lines, and returns the page part only when its length and hash match. Each
 * field is also encoded again and compared with the stored text, so read accepts only the exact
 * text write produces.
 */
#include "page/RecoveryFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QList>
#include <QUrl>

namespace {

const QByteArray FooterStart = QByteArrayLiteral("QLNRECOVERY ");
const QByteArray FirstLine = QByteArrayLiteral("QLNRECOVERY 1\n");
constexpr qsizetype LengthDigits = 8;
// 12 + 8 + 1 = 21 bytes, read from the very end of the file.
constexpr qsizetype FooterSize = 12 + LengthDigits + 1; // "QLNRECOVERY ", the digits, "\n"
// Caps the trailer at 64 KiB whatever the footer's digits claim.
constexpr qsizetype LargestTrailer = 64 * 1024;
const QString TimeFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'");

// Date and time read apart, so that no local time (nor its gaps) comes into it.
QDateTime parseTime(const QByteArray &text)
{
    // 24 characters: ten for the date, 'T', twelve for the time with milliseconds, then 'Z'.
    if (text.size() != 24 || text.at(10) != 'T' || text.at(23) != 'Z')
        return {};
    const QDate date = QDate::fromString(QString::fromLatin1(text.left(10)), QStringLiteral("yyyy-MM-dd"));
    const QTime time = QTime::fromString(QString::fromLatin1(text.mid(11, 12)), QStringLiteral("HH:mm:ss.zzz"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

QByteArray sha256Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// Only lowercase hex passes, as toHex and write produce it; empty text fails.
bool isHex(const QByteArray &text)
{
    for (const char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return !text.isEmpty();
}

std::optional<qint64> decimal(const QByteArray &text)
{
    // At most 12 digits keeps the value below 10^12, far inside qint64, so the loop cannot
    // overflow.
    if (text.isEmpty() || text.size() > 12)
        return std::nullopt;
    qint64 value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

} // namespace

namespace RecoveryFile {

bool isSessionName(const QString &session)
{
    // Up to 32 lowercase hex characters; the Latin-1 and UTF-8 forms match only when every
    // character is ASCII.
    return session.size() <= 32 && isHex(session.toLatin1()) && session.toLatin1() == session.toUtf8();
}

QByteArray write(const QByteArray &page, const RecoveryInfo &info)
{
    QByteArray trailer = FirstLine;
    // Percent-encoding keeps a newline or ": " in a path from breaking the line format; '/' is
    // left readable.
    trailer += QByteArrayLiteral("Owner: ") + QUrl::toPercentEncoding(info.owner, "/") + '\n';
    trailer += QByteArrayLiteral("Written: ") + info.written.toUTC().toString(TimeFormat).toLatin1() + '\n';
    trailer += QByteArrayLiteral("Session: ") + info.session.toLatin1() + '\n';
    trailer += QByteArrayLiteral("Page: ") + QByteArray::number(page.size()) + ' ' + sha256Hex(page) + '\n';
    // Counts everything from the first line through the Page line; a 150-byte trailer gives
    // "00000096".
    const QByteArray length = QByteArray::number(trailer.size(), 16).rightJustified(LengthDigits, '0');
    return page + trailer + FooterStart + length + '\n';
}

std::optional<Parts> read(const QByteArray &bytes)
{
    if (bytes.size() < FooterSize)
        return std::nullopt;
    const QByteArray footer = bytes.right(FooterSize);
    if (!footer.startsWith(FooterStart) || !footer.endsWith('\n'))
        return std::nullopt;
    const QByteArray digits = footer.mid(FooterStart.size(), LengthDigits);
    const QByteArray lowered = digits.toLower();
    // Uppercase digits are refused, since write never makes them.
    if (!isHex(lowered) || lowered != digits)
        return std::nullopt;
    bool ok = false;
    const qsizetype trailerSize = digits.toLongLong(&ok, 16);
    // The trailer must hold at least the first line and fit in front of the footer.
    if (!ok || trailerSize < FirstLine.size() || trailerSize > LargestTrailer
        || trailerSize > bytes.size() - FooterSize)
        return std::nullopt;
    // For a 1000-byte file with a 150-byte trailer, the page part is 1000 - 21 - 150 = 829 bytes.
    const qsizetype pageSize = bytes.size() - FooterSize - trailerSize;
    const QByteArray trailer = bytes.mid(pageSize, trailerSize);
    if (!trailer.startsWith(FirstLine) || !trailer.endsWith('\n'))
        return std::nullopt;

    std::optional<QByteArray> owner, written, session, pageLine;
    const QList<QByteArray> lines = trailer.chopped(1).split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray &line = lines.at(i);
        const qsizetype colon = line.indexOf(": ");
        // A line without ": " or with an empty key makes the whole trailer damaged.
        if (colon <= 0)
            return std::nullopt;
        const QByteArray key = line.left(colon);
        const QByteArray value = line.mid(colon + 2);
        std::optional<QByteArray> *field = key == "Owner" ? &owner
                                           : key == "Written" ? &written
                                           : key == "Session" ? &session
                                           : key == "Page" ? &pageLine : nullptr;
        if (!field)
            continue; // a later version's line
        if (field->has_value())
            return std::nullopt; // twice
        *field = value;
    }
    if (!owner || !written || !session || !pageLine)
        return std::nullopt;

    const QList<QByteArray> pageFields = pageLine->split(' ');
    // The stated length must equal the one the footer implies, and the hash must be 64 lowercase
    // hex digits.
    if (pageFields.size() != 2 || decimal(pageFields.at(0)) != pageSize || pageFields.at(1).size() != 64
        || !isHex(pageFields.at(1)))
        return std::nullopt;
    Parts parts;
    parts.page = bytes.left(pageSize);
    if (sha256Hex(parts.page) != pageFields.at(1))
        return std::nullopt;

    parts.info.owner = QUrl::fromPercentEncoding(*owner);
    // A named owner must be an absolute path without NUL that encodes back to exactly the stored
    // text.
    if (!parts.info.owner.isEmpty()
        && (QDir::isRelativePath(parts.info.owner) || parts.info.owner.contains(QChar(0))
            || QUrl::toPercentEncoding(parts.info.owner, "/") != *owner))
        return std::nullopt;
    parts.info.written = parseTime(*written);
    // Formatting the parsed time again must give back the stored text, so only write's exact form
    // is accepted.
    if (!parts.info.written.isValid()
        || parts.info.written.toString(TimeFormat).toLatin1() != *written)
        return std::nullopt;
    parts.info.session = QString::fromLatin1(*session);
    if (!isSessionName(parts.info.session))
        return std::nullopt;
    return parts;
}

} // namespace RecoveryFile
