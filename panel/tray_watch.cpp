// SPDX-License-Identifier: MIT
// The StatusNotifierWatcher and its host, followed over the session bus.
#include "panel/tray_watch.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QTimer>

namespace {

const QString WATCHER_SERVICE = QStringLiteral("org.kde.StatusNotifierWatcher");
const QString WATCHER_PATH = QStringLiteral("/StatusNotifierWatcher");
const QString WATCHER_INTERFACE = QStringLiteral("org.kde.StatusNotifierWatcher");
// Read through the Properties interface's Get in AskForHost, while Start listens for HOST_SIGNAL.
const QString HOST_PROPERTY = QStringLiteral("IsStatusNotifierHostRegistered");
const QString HOST_SIGNAL = QStringLiteral("StatusNotifierHostRegistered");
const QString PROPERTIES_INTERFACE = QStringLiteral("org.freedesktop.DBus.Properties");

} // namespace

CTrayWatch::CTrayWatch(std::chrono::milliseconds patience, QObject *parent)
    : QObject(parent)
{
    // Started only in Start and stopped only by SetReady(true), so noPanelYet fires at most once,
    // and only when no ready came within the patience.
    m_patience = new QTimer(this);
    m_patience->setSingleShot(true);
    m_patience->setInterval(patience);
    connect(m_patience, &QTimer::timeout, this, &CTrayWatch::noPanelYet);
}

void CTrayWatch::Start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a session bus the timer never starts, so neither ready nor noPanelYet ever comes.
    if (!bus.isConnected())
        return;
    m_patience->start();
    // An empty old owner means the watcher has just appeared. An empty new owner means it has
    // left.
    m_watcher = new QDBusServiceWatcher(WATCHER_SERVICE, bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString &, const QString &oldOwner, const QString &newOwner) {
                OnOwnerChanged(oldOwner, newOwner);
            });
    // Qt's D-Bus signals take a slot by name; the watcher's signal carries no
    // arguments that the slot would need.
    bus.connect(WATCHER_SERVICE, WATCHER_PATH, WATCHER_INTERFACE, HOST_SIGNAL, this, SLOT(OnHostRegistered()));
    // The service watcher reports changes only, so a watcher that is already on the bus must be
    // asked now.
    if (bus.interface()->isServiceRegistered(WATCHER_SERVICE))
        AskForHost();
}

bool CTrayWatch::IsReady() const
{
    return m_bReady;
}

void CTrayWatch::OnHostRegistered()
{
    SetReady(true);
}

void CTrayWatch::OnOwnerChanged(const QString &oldOwner, const QString &newOwner)
{
    // A move from one owner to another gives both steps: lost first, then a fresh question about
    // the host.
    if (!oldOwner.isEmpty())
        SetReady(false);
    if (!newOwner.isEmpty())
        AskForHost();
}

void CTrayWatch::AskForHost()
{
    QDBusMessage call = QDBusMessage::createMethodCall(WATCHER_SERVICE, WATCHER_PATH, PROPERTIES_INTERFACE,
                                                       QStringLiteral("Get"));
    call << WATCHER_INTERFACE << HOST_PROPERTY;
    // Asked without waiting: a watcher that hangs must not hold up the icon's process.
    auto *pending = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *call) {
        // The reply is copied out before the call is scheduled for deletion. The object stays
        // valid until control returns to the event loop.
        const QDBusPendingReply<QDBusVariant> reply = *call;
        call->deleteLater();
        // Without a host, the watcher's StatusNotifierHostRegistered signal
        // tells when one comes.
        if (!reply.isError() && reply.value().variant().toBool())
            SetReady(true);
    });
}

void CTrayWatch::SetReady(bool isReady)
{
    // The host signal and the property reply may both report a host, and only the first of them
    // emits ready. A repeated lost is dropped the same way.
    if (isReady == m_bReady)
        return;
    m_bReady = isReady;
    if (isReady) {
        // A later lost does not restart the timer.
        m_patience->stop();
        emit ready();
    }
    else
        emit lost();
}
