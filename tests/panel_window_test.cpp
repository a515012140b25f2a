// SPDX-License-Identifier: MIT
// The panel icon's process: its menu, its tooltip and icon for the clock it
// reads, and the Moon Phase window it opens and closes, saving as the
// window's own close does.
#include "panel/panel_icon.h"
#include "panel/panel_menu.h"
#include "panel/selenar_panel.h"

#include "main_window_fixture.h"
#include "window/main_menu.h"
#include "dates/local_day.h"
#include "system_watch/day_watch.h"
#include "almanac/sky_texts.h"
#include "window/sky_view_model.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class PanelTest : public MainWindowTest
{
protected:
    // The panel at 23 December 2026, 12:00 in Berlin, the eve of a full moon.
    void StartAtChristmasEve(CSelenarPanel &panel)
    {
        panel.DayWatch()->SetClock([] { return Utc(2026, 12, 23, 11, 0, 0); });
        panel.Start();
    }

    std::string ChoicesText() const
    {
        QFile file(m_home.path() + QStringLiteral("/Selenar/selenar.conf"));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll().toStdString();
    }

    // A place of the user's own, so that its moonrise line is known here.
    void ChooseBerlin()
    {
        const QString folder = m_home.path() + QStringLiteral("/Selenar");
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + QStringLiteral("/selenar.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("place=52.52, 13.40\n");
    }

    static std::string LastLine(const CSelenarPanel &panel)
    {
        return panel.ToolTip().section(QLatin1Char('\n'), -1).toStdString();
    }

    // The timers that run in the panel's process while nothing happens.
    static QList<QTimer *> RunningTimers(const CSelenarPanel &panel)
    {
        QList<QTimer *> running;
        for (QTimer *timer : panel.findChildren<QTimer *>())
            if (timer->isActive())
                running << timer;
        return running;
    }

    TimeZone m_berlin{"Europe/Berlin"};
    const NamedPlace m_place{"52.52\u00B0 N, 13.40\u00B0 E", {52.52, 13.40}, {}};
};

QStringList Labels(const QMenu &menu)
{
    QStringList labels;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator())
            labels << action->text();
    }
    return labels;
}

// The share of a full-size pixmap's disc that is bright.
double LitShare(const QIcon &icon, int size)
{
    const QImage image = icon.pixmap(QSize(size, size), 1.0).toImage();
    const double c = size / 2.0, inner = c - 2;
    double inside = 0, lit = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            if (dx * dx + dy * dy > inner * inner)
                continue;
            ++inside;
            lit += qGray(image.pixel(x, y)) >= 128 && qAlpha(image.pixel(x, y)) == 255;
        }
    }
    return lit / inside;
}

} // namespace

TEST_F(PanelTest, TheMenuRepeatsThePhaseLineAboveItsCommands)
{
    CSelenarPanel panel;
    StartAtChristmasEve(panel);
    QMenu &menu = *panel.Menu()->Menu();
    const QStringList labels = Labels(menu);
    ASSERT_EQ(labels.size(), 6);
    const QString firstLine = panel.ToolTip().section(QLatin1Char('\n'), 0, 0);
    EXPECT_TRUE(firstLine.startsWith(QStringLiteral("Waxing Gibbous, "))) << firstLine.toStdString();
    EXPECT_EQ(labels[0], firstLine);
    EXPECT_EQ(labels.mid(1), (QStringList{QStringLiteral("Moon Phase"), QStringLiteral("Sky"),
                                          QStringLiteral("Start with the session"), QStringLiteral("About…"),
                                          QStringLiteral("Quit")}));
    EXPECT_FALSE(panel.Menu()->Action(IDM_PANEL_PHASE)->isEnabled());
    EXPECT_TRUE(panel.Menu()->Action(IDM_PANEL_SKY)->isCheckable());
    EXPECT_TRUE(panel.Menu()->Action(IDM_PANEL_AUTOSTART)->isCheckable());
    EXPECT_FALSE(panel.Menu()->Action(IDM_PANEL_WINDOW)->isCheckable());
}

TEST_F(PanelTest, TheTooltipAndIconFollowTheClockItReads)
{
    CSelenarPanel panel;
    StartAtChristmasEve(panel);
    // The time zone's place, Berlin: the next phase on its clock, the moonrise line.
    const QStringList lines = panel.ToolTip().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 3) << panel.ToolTip().toStdString();
    EXPECT_EQ(lines[1], QStringLiteral("Full Moon (supermoon): 24-Dec-2026 02:28 CET, in 1 day"));
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("Moonrise "))) << lines[2].toStdString();
    // Nearly full by PyEphem's 97.6 %; four days later the Moon wanes.
    EXPECT_GT(LitShare(panel.Icon(), 64), 0.9);
    panel.DayWatch()->SetClock([] { return Utc(2026, 12, 28, 11, 0, 0); });
    panel.Redraw();
    EXPECT_TRUE(panel.ToolTip().startsWith(QStringLiteral("Waning Gibbous, "))) << panel.ToolTip().toStdString();
    EXPECT_LT(LitShare(panel.Icon(), 64), 0.85);
    // The icon is drawn for every size a panel asks for.
    for (const int size : PANEL_ICON_SIZES)
        EXPECT_TRUE(panel.Icon().availableSizes().contains(QSize(size, size))) << size;
}

TEST_F(PanelTest, AClickOpensTheWindowOnTodayAndTheNextClosesItSaving)
{
    CSelenarPanel panel;
    panel.Start();
    ASSERT_EQ(panel.Window(), nullptr);
    // A context click is the panel's own: it shows the menu.
    panel.OnActivated(QSystemTrayIcon::Context);
    EXPECT_EQ(panel.Window(), nullptr);

    panel.OnActivated(QSystemTrayIcon::Trigger);
    ASSERT_NE(panel.Window(), nullptr);
    EXPECT_TRUE(QTest::qWaitForWindowExposed(panel.Window()));
    EXPECT_EQ(panel.Window()->windowTitle(), QStringLiteral("Moon Phase"));
    EXPECT_EQ(CalendarDay(Parts(*panel.Window()).Day()->Date()), CalendarDay(OleDate::Now()));
    EXPECT_FALSE(SettingsFileExists());

    QPointer<CSelenarDlg> window = panel.Window();
    panel.OnActivated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(panel.Window(), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return window.isNull(); }));
    EXPECT_TRUE(SettingsFileExists());

    // And again: a new window, on today.
    panel.OnActivated(QSystemTrayIcon::Trigger);
    ASSERT_NE(panel.Window(), nullptr);
    EXPECT_TRUE(panel.Window()->isVisible());
}

TEST_F(PanelTest, TheWindowClosedByItsOwnWaysLeavesTheIconToOpenItAgain)
{
    CSelenarPanel panel;
    panel.Start();
    panel.Menu()->Action(IDM_PANEL_WINDOW)->trigger();
    ASSERT_NE(panel.Window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(panel.Window()));
    // The window's own "Close": it saves and ends the window, not the panel.
    panel.Window()->OnCommand(IDM_CLOSE);
    EXPECT_TRUE(QTest::qWaitFor([&panel] { return panel.Window() == nullptr; }));
    EXPECT_TRUE(SettingsFileExists());
    panel.Menu()->Action(IDM_PANEL_WINDOW)->trigger();
    ASSERT_NE(panel.Window(), nullptr);
    EXPECT_TRUE(panel.Window()->isVisible());
}

TEST_F(PanelTest, SkyStoresTheWindowsViewAndShowsItsCheck)
{
    CSelenarPanel panel;
    panel.Start();
    const bool before = panel.Menu()->Action(IDM_PANEL_SKY)->isChecked();
    panel.Menu()->Action(IDM_PANEL_SKY)->trigger();
    EXPECT_NE(panel.Menu()->Action(IDM_PANEL_SKY)->isChecked(), before);
    const std::string stored = std::string("sky=") + (before ? "0" : "1");
    EXPECT_NE(ChoicesText().find(stored), std::string::npos) << ChoicesText();
}

TEST_F(PanelTest, QuitSavesTheOpenWindow)
{
    CSelenarPanel panel;
    panel.Start();
    panel.OnActivated(QSystemTrayIcon::Trigger);
    ASSERT_NE(panel.Window(), nullptr);
    panel.Menu()->Action(IDM_PANEL_QUIT)->trigger();
    EXPECT_EQ(panel.Window(), nullptr);
    EXPECT_TRUE(SettingsFileExists());
}

TEST_F(PanelTest, StartWithTheSessionWritesAndRemovesTheUsersAutostartEntry)
{
    CSelenarPanel panel;
    panel.Start();
    QAction *item = panel.Menu()->Action(IDM_PANEL_AUTOSTART);
    const QString entry = m_home.path() + QStringLiteral("/autostart/org.example.selenar-panel.desktop");
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nExec=selenar --panel\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("\nType=Application\n")) << text.toStdString();
    // A panel started later sees the entry.
    {
        CSelenarPanel later;
        later.Start();
        EXPECT_TRUE(later.Menu()->Action(IDM_PANEL_AUTOSTART)->isChecked());
    }
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(QFile::exists(entry));
}

TEST_F(PanelTest, OneTimerOfTenMinutesRedrawsTheIconWhateverViewTheWindowShows)
{
    CSelenarPanel panel;
    WallTime now = Utc(2026, 12, 23, 11, 0, 0);
    panel.DayWatch()->SetClock([&now] { return now; });
    panel.Start();
    ASSERT_FALSE(panel.Menu()->Action(IDM_PANEL_SKY)->isChecked());
    const QList<QTimer *> timers = RunningTimers(panel);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers.front()->interval(), 10 * 60 * 1000);
    EXPECT_FALSE(timers.front()->isSingleShot());
    // Its tick, hurried, draws the clock's present: the Moon five days on wanes.
    now = Utc(2026, 12, 28, 11, 0, 0);
    timers.front()->setInterval(1);
    EXPECT_TRUE(QTest::qWaitFor([&panel] { return panel.ToolTip().startsWith(QStringLiteral("Waning Gibbous, ")); }))
        << panel.ToolTip().toStdString();
}

TEST_F(PanelTest, TheIconIsRedrawnAtLocalMidnightForTheNewDay)
{
    ChooseBerlin();
    CSelenarPanel panel;
    // A tenth of a second before Christmas Eve begins in Berlin.
    WallTime now = Utc(2026, 12, 23, 22, 59, 59, 900);
    panel.DayWatch()->SetClock([&now] { return now; });
    panel.Start();
    const std::string evening = LastLine(panel);
    ASSERT_EQ(evening, MoonRiseLine(OleDate::FromTime(SecondsOf(now)), m_place));
    now = Utc(2026, 12, 23, 23, 0, 0);
    const std::string midnight = MoonRiseLine(OleDate::FromTime(SecondsOf(now)), m_place);
    ASSERT_NE(midnight, evening);
    // The day watch's alarm rings on its own, with no timer of the panel's hurried.
    EXPECT_TRUE(QTest::qWaitFor([&] { return LastLine(panel) == midnight; })) << LastLine(panel);
}
