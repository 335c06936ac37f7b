#include "accessories/WebAddress.h"

#include <QDesktopServices>

namespace {
std::function<void(const QUrl &)> &Opener()
{
    static std::function<void(const QUrl &)> opener;
    return opener;
}
} // namespace

QString MakerWebAddress()
{
    return QStringLiteral("https://www.caldora.example/");
}

void OpenWebAddress(const QUrl &url)
{
    if (Opener())
        Opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void OpenMakerWebsite()
{
    OpenWebAddress(QUrl(MakerWebAddress()));
}

void SetWebAddressOpener(std::function<void(const QUrl &)> opener)
{
    Opener() = std::move(opener);
}
