// SPDX-License-Identifier: MIT
// The window's pop-up menu: its items, their command numbers and their checks.
#pragma once

#include "dates/ole_date.h"

#include <QObject>
#include <QPoint>

#include <map>

class QAction;
class QActionGroup;
class QMenu;
class QWidget;

// Menu commands, one number each, as the menu items carry them.
inline constexpr int IDM_VIEW_MODE = 310;
inline constexpr int IDM_CLOSE = 315;
inline constexpr int IDM_HELP_TOPICS = 320;
inline constexpr int IDM_LATEST_VERSION = 321;
inline constexpr int IDM_HOME_PAGE = 322;
inline constexpr int IDM_CONTACT_FORM = 323;
inline constexpr int IDM_ABOUT = 329;
inline constexpr int IDM_FORMAT_FIRST = 330;
inline constexpr int IDM_FORMAT_LAST = 339;
inline constexpr int IDM_NORTHERN = 340;
inline constexpr int IDM_SOUTHERN = 341;
inline constexpr int IDM_SKY = 342;
inline constexpr int IDM_PLACE = 343;

// The items, with their labels and checks, exist from the start; the pop-up
// windows that show them are made when the menu is first opened. The checks
// show the choices they are given: a chosen item is checked by the command it
// runs, and choosing the checked item again leaves it checked.
class CMainMenu : public QObject
{
    Q_OBJECT

public:
    // The pop-up windows belong to the owner, for their place on the screen.
    explicit CMainMenu(QWidget *owner);

    // The item of a command; null for a number without an item.
    QAction *Action(int id) const;

    QMenu *Main();
    QMenu *Format();
    QMenu *Hemisphere();
    QMenu *Help();
    // Opens the menu with its top-left corner at a screen position and
    // returns once it has closed.
    void Exec(const QPoint &globalPos);

    // The view item names the view the command switches to.
    void ShowView(bool fullView);
    // Each format item shows the day in its own format.
    void ShowDay(const OleDate &day);
    // A format without an item (6..9) leaves every format item unchecked.
    void ShowFormat(int index);
    void ShowHemisphere(bool northern);
    // The sky view's check; with a place the sky view turns the Moon as the
    // place sees it, and the hemisphere items rest, keeping their check.
    void ShowSky(bool on, bool placeDecides);

signals:
    // An item was chosen.
    void command(int id);

private:
    QAction *AddCommand(int id, const QString &label, bool checkable = false);
    QActionGroup *RadioGroup(int first, int last);
    static void CheckOnly(QActionGroup *group, QAction *checked);

    QWidget *m_owner;
    std::map<int, QAction *> m_commands;
    QActionGroup *m_formats = nullptr;
    QActionGroup *m_hemispheres = nullptr;
    QMenu *m_menuMain = nullptr;
    QMenu *m_menuFormat = nullptr;
    QMenu *m_menuHelp = nullptr;
    QMenu *m_menuHemisphere = nullptr;
};
