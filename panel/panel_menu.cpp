// SPDX-License-Identifier: MIT
// The panel icon's menu.
#include "panel/panel_menu.h"

#include <QAction>
#include <QMenu>
#include <QString>

CPanelMenu::CPanelMenu(QObject *parent)
    : QObject(parent), m_menu(std::make_unique<QMenu>())
{
    // The phase item starts with no text and cannot be chosen; ShowPhase gives it its text later,
    // through Action, which finds it because it is added here.
    AddCommand(IDM_PANEL_PHASE, QString())->setEnabled(false);
    m_menu->addSeparator();
    AddCommand(IDM_PANEL_WINDOW, QStringLiteral("Moon Phase"));
    AddCommand(IDM_PANEL_SKY, QStringLiteral("Sky"), true);
    AddCommand(IDM_PANEL_AUTOSTART, QStringLiteral("Start with the session"), true);
    m_menu->addSeparator();
    AddCommand(IDM_PANEL_ABOUT, QStringLiteral("About…"));
    AddCommand(IDM_PANEL_QUIT, QStringLiteral("Quit"));
}

CPanelMenu::~CPanelMenu() = default;

QMenu *CPanelMenu::Menu() const
{
    return m_menu.get();
}

QAction *CPanelMenu::Action(int id) const
{
    const auto found = m_commands.find(id);
    // ShowPhase, ShowSky and ShowAutostart use the result without a null check, so each of their
    // ids must have been added by the constructor.
    return found != m_commands.end() ? found->second : nullptr;
}

void CPanelMenu::ShowPhase(const std::string &line)
{
    Action(IDM_PANEL_PHASE)->setText(QString::fromStdString(line));
}

void CPanelMenu::ShowSky(bool on)
{
    Action(IDM_PANEL_SKY)->setChecked(on);
}

void CPanelMenu::ShowAutostart(bool on)
{
    Action(IDM_PANEL_AUTOSTART)->setChecked(on);
}

QAction *CPanelMenu::AddCommand(int id, const QString &label, bool checkable)
{
    QAction *action = m_menu->addAction(label);
    action->setCheckable(checkable);
    // The checks show the choices the owner hands back, not the click.
    connect(action, &QAction::triggered, this, [this, id, action, checkable] {
        // Qt flips a checkable action before it emits triggered, so flipping it again puts back
        // the old state: Sky checked, a click, Qt unchecks, this checks again until ShowSky(false)
        // arrives.
        if (checkable)
            action->setChecked(!action->isChecked());
        emit command(id);
    });
    // A second AddCommand with the same id would replace the map entry, while the earlier action
    // stays in the menu.
    m_commands[id] = action;
    return action;
}
