// SPDX-License-Identifier: MIT
// The web address catcher shared by the GUI tests.

#include "url_catcher.h"

#include <QDesktopServices>

namespace {

const char *const SCHEMES[] = {"http", "https"};

} // namespace

UrlCatcher::UrlCatcher()
{
    // Registered by slot name: the one place the desktop services take no functor.
    for (const char *scheme : SCHEMES)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "Open");
}

UrlCatcher::~UrlCatcher()
{
    for (const char *scheme : SCHEMES)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

QStringList UrlCatcher::Addresses() const
{
    QStringList addresses;
    for (const QUrl &url : urls)
        addresses << url.toString();
    return addresses;
}

void UrlCatcher::Open(const QUrl &url)
{
    urls.append(url);
}
