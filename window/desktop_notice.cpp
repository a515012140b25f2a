// SPDX-License-Identifier: MIT
// A notification on the desktop.

#include "window/desktop_notice.h"

#include "res/app_info.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <QVariantMap>

namespace {

constexpr char SERVICE[] = "org.freedesktop.Notifications";
constexpr char PATH[] = "/org/freedesktop/Notifications";
constexpr char INTERFACE[] = "org.freedesktop.Notifications";
constexpr char METHOD[] = "Notify";
// A new notice, replacing none.
constexpr uint NO_NOTICE_REPLACED = 0;
// The service's own time for the notice to stay.
constexpr int SERVICE_DEFAULT_TIMEOUT = -1;

} // namespace

void NotifyDesktop(const QString &summary, const QString &body)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return;
    QDBusMessage notify = QDBusMessage::createMethodCall(QString::fromLatin1(SERVICE), QString::fromLatin1(PATH),
                                                         QString::fromLatin1(INTERFACE), QString::fromLatin1(METHOD));
    // The desktop entry lets the service show the gadget's own name and settings for it.
    const QVariantMap hints{{QStringLiteral("desktop-entry"), QString::fromLatin1(SELENAR_APP_ID)}};
    // Most services read the body as simple markup: a '<' or '&' of a file name stays text.
    notify << QString::fromLatin1(SELENAR_APP_NAME) << NO_NOTICE_REPLACED << QString::fromLatin1(NOTICE_ICON_NAME)
           << summary << body.toHtmlEscaped() << QStringList() << hints << SERVICE_DEFAULT_TIMEOUT;
    // No reply is awaited; the bus answers an absent service with an error no one reads.
    bus.send(notify);
}
