// SPDX-License-Identifier: MIT
// Tells when the session has a panel that shows StatusNotifierItems: the
// watcher on the session bus with a host registered.
#pragma once

#include <QObject>

class QDBusServiceWatcher;

// Qt 6.4 asks the watcher once per process whether a host is registered and
// keeps the answer: a tray icon made before the panel has started never
// shows. So the icon is made only once this says the tray is ready.
class CTrayWatch : public QObject
{
    Q_OBJECT

public:
    explicit CTrayWatch(QObject *parent = nullptr);

    // Looks at the bus now and from then on.
    void Start();
    bool IsReady() const;

signals:
    // The watcher is on the bus and has a host: an icon made now shows.
    void ready();
    // The watcher left the bus (the panel stopped or restarts); ready
    // follows when it is back with a host.
    void lost();

private slots:
    // A D-Bus signal reaches only a slot named by its signature.
    void OnHostRegistered();

private:
    void OnOwnerChanged(const QString &oldOwner, const QString &newOwner);
    void AskForHost();
    void SetReady(bool isReady);

    QDBusServiceWatcher *m_watcher = nullptr;
    bool m_bReady = false;
};
