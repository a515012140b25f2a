// SPDX-License-Identifier: MIT
// The panel icon's name on the session bus.
#include "panel/panel_service.h"

#include "res/app_info.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>

#include <cstdio>

QString PanelServiceName()
{
    return QString::fromLatin1(SELENAR_APP_ID) + QStringLiteral(".Panel");
}

QString PanelServicePath()
{
    // D-Bus paths take no dashes, which a desktop id may hold.
    QString path = QLatin1Char('/') + PanelServiceName();
    path.replace(QLatin1Char('.'), QLatin1Char('/')).replace(QLatin1Char('-'), QLatin1Char('_'));
    return path;
}

CPanelService::CPanelService(QObject *parent)
    : QDBusVirtualObject(parent)
{
}

CPanelService::~CPanelService()
{
    if (!m_bHeld)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterObject(PanelServicePath());
    bus.unregisterService(PanelServiceName());
}

CPanelService::Claim CPanelService::ClaimOrHandOver()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return Claim::NoBus;
    // The object first, so that a second start that finds the name can call it at once.
    bus.registerVirtualObject(PanelServicePath(), this);
    // The bus gives the name to one caller alone, so two icons that start
    // together cannot both take it.
    if (bus.registerService(PanelServiceName())) {
        m_bHeld = true;
        return Claim::Held;
    }
    bus.unregisterObject(PanelServicePath());
    const QDBusMessage call =
        QDBusMessage::createMethodCall(PanelServiceName(), PanelServicePath(), PanelServiceName(),
                                       QString::fromLatin1(PANEL_OPEN_METHOD));
    // Waited for, so that the window is asked for before this process leaves;
    // an icon that does not answer is not shown twice either.
    const QDBusMessage reply = bus.call(call);
    if (reply.type() == QDBusMessage::ErrorMessage)
        std::fprintf(stderr, "selenar: the panel's icon runs already but did not open its window: %s\n",
                     qPrintable(reply.errorMessage()));
    return Claim::Handed;
}

QString CPanelService::introspect(const QString &) const
{
    return QStringLiteral("<interface name=\"%1\"><method name=\"%2\"/></interface>")
        .arg(PanelServiceName(), QString::fromLatin1(PANEL_OPEN_METHOD));
}

bool CPanelService::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage || message.member() != QLatin1String(PANEL_OPEN_METHOD) ||
        (!message.interface().isEmpty() && message.interface() != PanelServiceName()))
        return false;
    emit openRequested();
    connection.send(message.createReply());
    return true;
}
