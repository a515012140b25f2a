// SPDX-License-Identifier: MIT
// One panel icon a session: the first `selenar --panel` holds a name on the
// session bus, and a second one asks it to open its window instead.
#pragma once

#include <QDBusVirtualObject>
#include <QString>

// The name, object and interface come from the program's desktop id, so that
// a build with another web site keeps its own icon apart. The interface is
// named as the service.
QString PanelServiceName();
QString PanelServicePath();
// The method that opens the running icon's window on today.
inline constexpr char PANEL_OPEN_METHOD[] = "Open";

class CPanelService : public QDBusVirtualObject
{
    Q_OBJECT

public:
    explicit CPanelService(QObject *parent = nullptr);
    ~CPanelService() override;

    // What a start of the panel finds on the session bus.
    enum class Claim {
        // This process holds the name now: it shows the icon.
        Held,
        // Another icon holds it, and has been asked to open its window.
        Handed,
        // No session bus: the icon is shown as if alone.
        NoBus,
    };
    Claim ClaimOrHandOver();

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

signals:
    // A second start asked for the window.
    void openRequested();

private:
    bool m_bHeld = false;
};
