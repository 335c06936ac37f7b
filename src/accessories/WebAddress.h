#pragma once

#include <QUrl>

#include <functional>

// The maker's web address, shown by the About box and opened by the Help menu.
QString MakerWebAddress();

// Opens the maker's web address in the user's browser. A failure is not reported.
void OpenMakerWebsite();
// Opens any web address in the user's browser; a failure is not reported.
void OpenWebAddress(const QUrl &url);

// Tests replace the browser; an empty function returns to the desktop's browser.
void SetWebAddressOpener(std::function<void(const QUrl &)> opener);
