// SPDX-License-Identifier: MIT
// A notification on the desktop.

#include "window/desktop_notice.h"

#include "res/app_info.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>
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
// How long the sender waits for the bus's answer at most. The notice is
// mostly the last thing a closing window does, and a message only queued when
// the process ends is lost with it: the answer (the service's, or the bus's
// error for an absent one) says it has left. A service that hangs keeps the
// close waiting no longer than this.
constexpr int DELIVERY_WAIT_MS = 1000;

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
    // The answer itself, or the bus's error for an absent service, is not read.
    QDBusPendingCall delivered = bus.asyncCall(notify, DELIVERY_WAIT_MS);
    delivered.waitForFinished();
}
