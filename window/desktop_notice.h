// SPDX-License-Identifier: MIT
// A notification on the desktop, for what a user started from a menu must learn.
#pragma once

#include <QString>

// The icon the gadget installs in the icon theme, which names it in notifications.
inline constexpr char NOTICE_ICON_NAME[] = "selenar";

// Asks the session's notification service (org.freedesktop.Notifications) to
// show a notice with the gadget's name and icon. The message goes out without
// waiting for the service's answer, so a window that closes at once is not
// held up; with no session bus, or no such service on it, nothing is shown.
// The body is plain text.
void NotifyDesktop(const QString &summary, const QString &body);
