// SPDX-License-Identifier: MIT
// Tells when the session has a panel that shows StatusNotifierItems: the
// watcher on the session bus with a host registered.
#pragma once

#include <QObject>

#include <chrono>

class QDBusServiceWatcher;
class QTimer;

// How long a start waits for a panel before it says there is none yet: a
// panel at login comes within seconds.
inline constexpr std::chrono::milliseconds NO_PANEL_PATIENCE{10000};

// Qt 6.4 asks the watcher once per process whether a host is registered and
// keeps the answer: a tray icon made before the panel has started never
// shows. So the icon is made only once this says the tray is ready.
class CTrayWatch : public QObject
{
    Q_OBJECT

public:
    // `patience` is how long Start waits for a panel before noPanelYet.
    explicit CTrayWatch(std::chrono::milliseconds patience = NO_PANEL_PATIENCE, QObject *parent = nullptr);

    // Looks at the bus now and from then on.
    void Start();
    bool IsReady() const;

signals:
    // The watcher is on the bus and has a host: an icon made now shows.
    void ready();
    // The watcher left the bus (the panel stopped or restarts); ready
    // follows when it is back with a host.
    void lost();
    // No panel came within the patience after Start; the watch goes on, and
    // ready follows when one comes. Once a process at most.
    void noPanelYet();

private slots:
    // A D-Bus signal reaches only a slot named by its signature.
    void OnHostRegistered();

private:
    void OnOwnerChanged(const QString &oldOwner, const QString &newOwner);
    void AskForHost();
    void SetReady(bool isReady);

    QDBusServiceWatcher *m_watcher = nullptr;
    // One single shot from Start, stopped by the first ready.
    QTimer *m_patience = nullptr;
    bool m_bReady = false;
};
