// SPDX-License-Identifier: MIT
// The panel icon of today's Moon.
#include "panel/selenar_panel.h"

#include "controls/about_dlg.h"
#include "panel/autostart_entry.h"
#include "panel/panel_icon.h"
#include "panel/panel_menu.h"
#include "panel/panel_tooltip.h"
#include "panel/tray_watch.h"
#include "res/app_icon.h"
#include "settings/settings_file.h"
#include "system_watch/day_watch.h"
#include "system_watch/session_end.h"
#include "window/main_menu.h"
#include "window/save_failure.h"
#include "window/selenar_dlg.h"
#include "window/sky_view_model.h"

#include <QApplication>
#include <QMenu>

#include <cstdio>

namespace {

QString Joined(const std::vector<std::string> &lines)
{
    QString text;
    for (const std::string &line : lines) {
        if (!text.isEmpty())
            text += QLatin1Char('\n');
        text += QString::fromStdString(line);
    }
    return text;
}

} // namespace

CSelenarPanel::CSelenarPanel(std::chrono::milliseconds panelPatience, QObject *parent)
    : QObject(parent)
{
    m_dayWatch = new CDayWatch(this);
    // A stop signal (a logout, a kill) ends the icon's process too: an open
    // window closes and saves on the same signal first, which is why the
    // quit comes queued, after every handler of it has run.
    auto *sessionEnd = new CSessionEnd(this);
    connect(sessionEnd, &CSessionEnd::stopRequested, this, &CSelenarPanel::Quit, Qt::QueuedConnection);
    m_skyView = new CSkyViewModel(this);
    m_trayWatch = new CTrayWatch(panelPatience, this);
    m_menu = new CPanelMenu(this);
    connect(m_menu, &CPanelMenu::command, this, &CSelenarPanel::OnCommand);
    connect(m_trayWatch, &CTrayWatch::ready, this, &CSelenarPanel::ShowTrayIcon);
    connect(m_trayWatch, &CTrayWatch::lost, this, &CSelenarPanel::HideTrayIcon);
    connect(m_trayWatch, &CTrayWatch::noPanelYet, this, &CSelenarPanel::SayNoPanelYet);
    // The icon's only wake-ups: the sky's ten-minute tick, and the day
    // watch's alarm at midnight, on a clock set and after a suspend, or its
    // news of another time zone.
    connect(m_skyView, &CSkyViewModel::clockTicked, this, &CSelenarPanel::Redraw);
    connect(m_dayWatch, &CDayWatch::alarmRang, this, &CSelenarPanel::Redraw);
    connect(m_dayWatch, &CDayWatch::zoneChanged, this, &CSelenarPanel::OnZoneChanged);
}

CSelenarPanel::~CSelenarPanel()
{
    // The tray icon borrows the menu, which goes with its own object.
    delete m_tray;
    delete m_window;
}

void CSelenarPanel::Start()
{
    LoadSettings(m_settings);
    m_skyView->Load(stderr);
    m_menu->ShowAutostart(IsAutostartOn());
    Redraw();
    m_skyView->FollowClock(true);
    m_trayWatch->Start();
}

void CSelenarPanel::Redraw()
{
    const OleDate now = OleDate::FromTime(m_dayWatch->NowSeconds());
    // Worked out once for the icon and its tooltip.
    const std::optional<MoonSky> sky = m_skyView->RealSky(now);
    // Outside the sky's years, which only a clock gone wrong reaches, the
    // program's own icon.
    m_icon = sky ? PanelIcon(m_skyView->DiscOf(*sky, m_settings.bNorthern)) : AppIcon();
    const std::vector<std::string> lines =
        PanelTooltipLines(now, sky, m_skyView->RiseLine(now), m_settings.nDateFormat);
    m_toolTip = Joined(lines);
    m_menu->ShowPhase(lines.empty() ? std::string() : lines.front());
    m_menu->ShowSky(m_skyView->IsOn());
    if (m_tray != nullptr) {
        m_tray->setIcon(m_icon);
        m_tray->setToolTip(m_toolTip);
    }
}

void CSelenarPanel::OnActivated(QSystemTrayIcon::ActivationReason reason)
{
    if (reason != QSystemTrayIcon::Trigger)
        return;
    if (m_window != nullptr)
        CloseWindow();
    else
        OpenWindow();
}

void CSelenarPanel::OnCommand(int id)
{
    switch (id) {
    case IDM_PANEL_WINDOW:
        OpenWindow();
        break;
    case IDM_PANEL_SKY:
        ToggleSky();
        break;
    case IDM_PANEL_AUTOSTART:
        ToggleAutostart();
        break;
    case IDM_PANEL_ABOUT: {
        CAboutDlg about(m_window);
        about.exec();
        break;
    }
    case IDM_PANEL_QUIT:
        Quit();
        break;
    default:
        break;
    }
}

const QIcon &CSelenarPanel::Icon() const
{
    return m_icon;
}

const QString &CSelenarPanel::ToolTip() const
{
    return m_toolTip;
}

CPanelMenu *CSelenarPanel::Menu() const
{
    return m_menu;
}

CSelenarDlg *CSelenarPanel::Window() const
{
    return m_window;
}

QSystemTrayIcon *CSelenarPanel::TrayIcon() const
{
    return m_tray;
}

CDayWatch *CSelenarPanel::DayWatch() const
{
    return m_dayWatch;
}

void CSelenarPanel::OpenWindow()
{
    if (m_window == nullptr) {
        // Made anew each time, so that it opens on today as the window alone does.
        m_window = new CSelenarDlg;
        connect(m_window, &QDialog::finished, this, &CSelenarPanel::OnWindowFinished);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void CSelenarPanel::CloseWindow()
{
    // As the close box does: the window saves and ends.
    if (m_window != nullptr)
        m_window->close();
}

void CSelenarPanel::OnWindowFinished()
{
    if (m_window != nullptr)
        m_window->deleteLater();
    m_window = nullptr;
    // The window may have stored another view, place, hemisphere or format.
    LoadSettings(m_settings);
    m_skyView->Load(stderr);
    m_skyView->ForgetPlace();
    Redraw();
}

void CSelenarPanel::OnZoneChanged()
{
    // The time zone's place and every local day move with the zone.
    m_skyView->ForgetPlace();
    Redraw();
}

void CSelenarPanel::ToggleSky()
{
    m_skyView->SetOn(!m_skyView->IsOn());
    m_skyView->Save();
    // An open window shows the change at once, and stores the same at its close.
    if (m_window != nullptr)
        m_window->OnCommand(IDM_SKY);
    m_menu->ShowSky(m_skyView->IsOn());
}

void CSelenarPanel::ToggleAutostart()
{
    SaveError error;
    if (!SetAutostart(!IsAutostartOn(), error))
        ReportSaveFailure(error);
    m_menu->ShowAutostart(IsAutostartOn());
}

void CSelenarPanel::Quit()
{
    CloseWindow();
    QApplication::quit();
}

void CSelenarPanel::ShowTrayIcon()
{
    if (m_tray != nullptr)
        return;
    m_tray = new QSystemTrayIcon(m_icon);
    m_tray->setToolTip(m_toolTip);
    m_tray->setContextMenu(m_menu->Menu());
    connect(m_tray, &QSystemTrayIcon::activated, this, &CSelenarPanel::OnActivated);
    m_tray->show();
}

void CSelenarPanel::SayNoPanelYet()
{
    // Otherwise a start with no panel to show in would look like a hang.
    std::fputs("selenar: no panel to show the Moon in yet; waiting for one\n", stderr);
}

void CSelenarPanel::HideTrayIcon()
{
    // Made again once the panel is back: Qt registers an icon with the
    // watcher when it is made.
    delete m_tray;
    m_tray = nullptr;
}
