// SPDX-License-Identifier: MIT
// The pages of the maker's web site that the program opens.
#pragma once

#include <QString>

// The site's root address as configured at build time, without a closing slash.
QString WebSiteAddress();
// The site's host name, the text of the About box's home-page link.
QString WebSiteHost();

QString HomePageAddress();
QString ContactFormAddress();
QString HelpPageAddress();
QString ProductPageAddress();
