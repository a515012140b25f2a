// SPDX-License-Identifier: MIT
// The window's pop-up menu.

#include "window/main_menu.h"

#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QWidget>

// The menu object is a child of the owner, so it is deleted with the owner. Every item exists once
// this constructor returns, and each is found later by its command number through Action.
CMainMenu::CMainMenu(QWidget *owner)
    : QObject(owner), m_owner(owner)
{
    AddCommand(IDM_NORTHERN, QStringLiteral("Northern"), true);
    AddCommand(IDM_SOUTHERN, QStringLiteral("Southern"), true);
    // The group looks its items up by number, so it can only be made after both hemisphere items
    // have been added; before that, Action would return null for them.
    m_hemispheres = RadioGroup(IDM_NORTHERN, IDM_SOUTHERN);
    AddCommand(IDM_SKY, QStringLiteral("Sky"), true);
    AddCommand(IDM_PLACE, QStringLiteral("Place\u2026"));

    AddCommand(IDM_HELP_TOPICS, QStringLiteral("Help Topics      F1"));
    AddCommand(IDM_LATEST_VERSION, QStringLiteral("Latest Version"));
    AddCommand(IDM_HOME_PAGE, QStringLiteral("Home page"));
    AddCommand(IDM_CONTACT_FORM, QStringLiteral("Contact form"));
    AddCommand(IDM_ABOUT, QStringLiteral("About..."));

    // Until ShowDay runs, each format item shows its pattern. The items take consecutive numbers:
    // index 2, for example, becomes command 332.
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index)
        AddCommand(IDM_FORMAT_FIRST + index, QString::fromStdString(DateFormatPattern(index, true)), true);
    m_formats = RadioGroup(IDM_FORMAT_FIRST, IDM_FORMAT_FIRST + DATE_FORMAT_COUNT - 1);

    // The first label assumes the full view, matching ShowView(true).
    AddCommand(IDM_VIEW_MODE, QStringLiteral("Compact"));
    AddCommand(IDM_CLOSE, QStringLiteral("Close"));
}

QAction *CMainMenu::AddCommand(int id, const QString &label, bool checkable)
{
    auto *action = new QAction(label, this);
    action->setCheckable(checkable);
    m_commands[id] = action;
    // The lambda captures the number, so every item sends its own number through one signal. A
    // setChecked call does not emit triggered, so the Show methods never send commands.
    connect(action, &QAction::triggered, this, [this, id] { emit command(id); });
    return action;
}

QActionGroup *CMainMenu::RadioGroup(int first, int last)
{
    // Exclusive: choosing the checked item keeps its check, choosing another
    // moves it, as the command will. Its radio marks come with it.
    auto *group = new QActionGroup(this);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    // Every number from first to last is added, both ends included, so the range must have no
    // gaps.
    for (int id = first; id <= last; ++id)
        group->addAction(Action(id));
    return group;
}

QAction *CMainMenu::Action(int id) const
{
    // Any number that was never added, such as 331 when there are fewer formats, gives null.
    const auto it = m_commands.find(id);
    return it != m_commands.end() ? it->second : nullptr;
}

QMenu *CMainMenu::Main()
{
    // The pop-ups are built only once. Later calls return the same menu, so the submenu getters
    // can all rely on this call.
    if (m_menuMain != nullptr)
        return m_menuMain;

    // The submenus are parented to the owner widget, not to this object.
    m_menuHemisphere = new QMenu(QStringLiteral("Hemisphere"), m_owner);
    m_menuHemisphere->addActions(m_hemispheres->actions());
    m_menuHemisphere->addSeparator();
    m_menuHemisphere->addActions({Action(IDM_SKY), Action(IDM_PLACE)});

    m_menuHelp = new QMenu(QStringLiteral("Help"), m_owner);
    m_menuHelp->addActions({Action(IDM_HELP_TOPICS), Action(IDM_LATEST_VERSION), Action(IDM_HOME_PAGE),
                            Action(IDM_CONTACT_FORM)});
    m_menuHelp->addSeparator();
    m_menuHelp->addAction(Action(IDM_ABOUT));

    m_menuFormat = new QMenu(QStringLiteral("Time Format"), m_owner);
    m_menuFormat->addActions(m_formats->actions());

    m_menuMain = new QMenu(m_owner);
    m_menuMain->addAction(Action(IDM_VIEW_MODE));
    m_menuMain->addSeparator();
    m_menuMain->addMenu(m_menuFormat);
    m_menuMain->addMenu(m_menuHemisphere);
    m_menuMain->addSeparator();
    m_menuMain->addMenu(m_menuHelp);
    m_menuMain->addSeparator();
    m_menuMain->addAction(Action(IDM_CLOSE));
    return m_menuMain;
}

QMenu *CMainMenu::Format()
{
    // Main is called for its side effect only: the submenu exists once it has run.
    Main();
    return m_menuFormat;
}

QMenu *CMainMenu::Hemisphere()
{
    Main();
    return m_menuHemisphere;
}

QMenu *CMainMenu::Help()
{
    Main();
    return m_menuHelp;
}

void CMainMenu::Exec(const QPoint &globalPos)
{
    // QMenu::exec runs its own event loop and blocks until the menu closes.
    Main()->exec(globalPos);
}

void CMainMenu::ShowView(bool fullView)
{
    // The label names the other view. With fullView true the item reads "Compact".
    Action(IDM_VIEW_MODE)->setText(fullView ? QStringLiteral("Compact") : QStringLiteral("Full"));
}

void CMainMenu::ShowDay(const OleDate &day)
{
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index)
        Action(IDM_FORMAT_FIRST + index)->setText(QString::fromStdString(day.Format(DateFormatPattern(index, false))));
}

void CMainMenu::ShowFormat(int index)
{
    const bool listed = index >= 0 && index < DATE_FORMAT_COUNT;
    // Any index outside the list, whether negative or 7, passes null, so CheckOnly clears every
    // format check.
    CheckOnly(m_formats, listed ? Action(IDM_FORMAT_FIRST + index) : nullptr);
}

void CMainMenu::ShowHemisphere(bool northern)
{
    CheckOnly(m_hemispheres, Action(northern ? IDM_NORTHERN : IDM_SOUTHERN));
}

void CMainMenu::ShowSky(bool on, bool placeDecides)
{
    Action(IDM_SKY)->setChecked(on);
    // The items are disabled only when the sky view is on and a place decides. With placeDecides
    // false they stay enabled. Their checks are never touched.
    for (QAction *action : m_hemispheres->actions())
        action->setEnabled(!(on && placeDecides));
}

void CMainMenu::CheckOnly(QActionGroup *group, QAction *checked)
{
    // Unchecking the checked item by hand leaves an exclusive group with none,
    // which a stored format without an item needs.
    for (QAction *action : group->actions())
        action->setChecked(action == checked);
}
