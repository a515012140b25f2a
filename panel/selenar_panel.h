// SPDX-License-Identifier: MIT
// The panel icon of today's Moon: its pictures, tooltip and menu, and the
// Moon Phase window it opens and closes.
#pragma once

#include "panel/tray_watch.h"
#include "settings/app_settings.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QSystemTrayIcon>

#include <chrono>

class CDayWatch;
class CPanelMenu;
class CSelenarDlg;
class CSkyViewModel;
class CTrayWatch;

class CSelenarPanel : public QObject
{
    Q_OBJECT

public:
    // `panelPatience` is how long it waits for a panel before it says on
    // stderr that there is none yet.
    explicit CSelenarPanel(std::chrono::milliseconds panelPatience = NO_PANEL_PATIENCE, QObject *parent = nullptr);
    ~CSelenarPanel() override;

    // Reads the stored choices, draws today's Moon and waits for a panel to
    // show it in.
    void Start();

    // Today's Moon drawn again, with its tooltip and the menu's phase line.
    void Redraw();

    // A panel's primary click: opens the window on today, or closes it as its
    // own close does.
    void OnActivated(QSystemTrayIcon::ActivationReason reason);
    // Every menu command goes through here.
    void OnCommand(int id);
    // Opens the window on today, or raises it when it is open.
    void OpenWindow();

    // What a panel is shown, for the tests.
    const QIcon &Icon() const;
    const QString &ToolTip() const;
    CPanelMenu *Menu() const;
    // The open window, or null.
    CSelenarDlg *Window() const;
    // The tray icon while a panel shows it, else null.
    QSystemTrayIcon *TrayIcon() const;
    // The day watch, whose clock the tests set.
    CDayWatch *DayWatch() const;

private:
    void CloseWindow();
    void ToggleSky();
    void ToggleAutostart();
    void Quit();
    void ShowTrayIcon();
    void HideTrayIcon();
    void OnWindowFinished();
    void OnZoneChanged();
    static void SayNoPanelYet();

    AppSettings m_settings;
    CDayWatch *m_dayWatch = nullptr;
    // The place and the stored sky view; the icon follows the sky whichever
    // view the window shows.
    CSkyViewModel *m_skyView = nullptr;
    CTrayWatch *m_trayWatch = nullptr;
    CPanelMenu *m_menu = nullptr;
    QSystemTrayIcon *m_tray = nullptr;
    QPointer<CSelenarDlg> m_window;
    QIcon m_icon;
    QString m_toolTip;
};
