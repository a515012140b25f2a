// SPDX-License-Identifier: MIT
// The pages of the maker's web site that the program opens.
#include "controls/web_pages.h"

#include <QUrl>

#ifndef SELENAR_WEB_SITE
#error "SELENAR_WEB_SITE must name the maker's web site"
#endif

namespace {

// Every page tells the site where the visitor came from.
constexpr char FROM_QUERY[] = "?from=Selenar";

} // namespace

QString WebSiteAddress()
{
    QString address = QStringLiteral(SELENAR_WEB_SITE);
    // A configured "http://host/" would otherwise give "//contact.php".
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address;
}

QString WebSiteHost()
{
    const QString host = QUrl(WebSiteAddress()).host();
    return host.isEmpty() ? WebSiteAddress() : host;
}

QString HomePageAddress()
{
    return WebSiteAddress() + QLatin1String(FROM_QUERY);
}

QString ContactFormAddress()
{
    return WebSiteAddress() + QLatin1String("/contact.php") + QLatin1String(FROM_QUERY);
}

QString HelpPageAddress()
{
    return WebSiteAddress() + QLatin1String("/selenar/help/") + QLatin1String(FROM_QUERY);
}

QString ProductPageAddress()
{
    return WebSiteAddress() + QLatin1String("/selenar/") + QLatin1String(FROM_QUERY);
}
