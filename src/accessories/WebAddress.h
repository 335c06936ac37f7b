#pragma once

#include <QUrl>

#include <functional>

// The maker's web address, shown by the About box and opened by the Help menu.
QString makerWebAddress();

// Opens the maker's web address in the user's browser. A failure is not reported.
void openMakerWebsite();
// Opens any web address in the user's browser; a failure is not reported.
void openWebAddress(const QUrl &url);

// Tests replace the browser; an empty function returns to the desktop's browser.
void setWebAddressOpener(std::function<void(const QUrl &)> opener);
