// SPDX-License-Identifier: MIT
// The panel icon's menu: the phase line, the window, the sky view, the start
// with the session, About and Quit.
#pragma once

#include <QObject>

#include <map>
#include <memory>
#include <string>

class QAction;
class QMenu;

// Menu commands of the panel, one number each; the window's own lie at 310..343.
inline constexpr int IDM_PANEL_PHASE = 400;
inline constexpr int IDM_PANEL_WINDOW = 401;
inline constexpr int IDM_PANEL_SKY = 402;
inline constexpr int IDM_PANEL_AUTOSTART = 403;
inline constexpr int IDM_PANEL_ABOUT = 404;
inline constexpr int IDM_PANEL_QUIT = 405;

class CPanelMenu : public QObject
{
    Q_OBJECT

public:
    explicit CPanelMenu(QObject *parent = nullptr);
    ~CPanelMenu() override;

    // The menu the panel shows; the tray icon borrows it.
    QMenu *Menu() const;
    // The item of a command; null for a number without an item.
    QAction *Action(int id) const;

    // The top item repeats the tooltip's first line, for hosts that show no
    // tooltips (GNOME's); it cannot be chosen.
    void ShowPhase(const std::string &line);
    void ShowSky(bool on);
    void ShowAutostart(bool on);

signals:
    // An item was chosen.
    void command(int id);

private:
    QAction *AddCommand(int id, const QString &label, bool checkable = false);

    // A menu has no parent object: it is a window of its own.
    std::unique_ptr<QMenu> m_menu;
    std::map<int, QAction *> m_commands;
};
