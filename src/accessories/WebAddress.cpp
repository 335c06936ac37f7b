/*
 * Keeps one replaceable opener; openWebAddress calls it when set and otherwise hands the address
 * to the desktop services, and openMakerWebsite sends the maker's address the same way.
 */
#include "accessories/WebAddress.h"

#include <QDesktopServices>

namespace {
std::function<void(const QUrl &)> &webAddressOpener()
{
    // A function-local static, created on first use, so it exists before any caller sets or reads
    // it.
    static std::function<void(const QUrl &)> opener;
    return opener;
}
} // namespace

QString makerWebAddress()
{
    return QStringLiteral("https://www.caldora.example/");
}

void openWebAddress(const QUrl &url)
{
    if (webAddressOpener())
        webAddressOpener()(url);
    else
        QDesktopServices::openUrl(url);
}

void openMakerWebsite()
{
    openWebAddress(QUrl(makerWebAddress()));
}

void setWebAddressOpener(std::function<void(const QUrl &)> opener)
{
    webAddressOpener() = std::move(opener);
}
