// SPDX-License-Identifier: MIT
// What the main window tests share: a settings folder of their own, the
// settings file's bytes, a catcher for opened web pages and a paint counter.
#pragma once

#include "url_catcher.h"
#include "window/date_picker.h"
#include "window/selenar_dlg.h"
#include "window/shown_day.h"
#include "window/view_marker.h"
#include "system_watch/wall_clock_alarm.h"

#include <chrono>

#include <QDir>
#include <QFile>
#include <QObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Counts the paints a widget receives.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget);
    int paints = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The window's parts as the tests look at them; the window keeps them to itself.
class MainWindowParts
{
public:
    explicit MainWindowParts(const CSelenarDlg &dlg) : m_dlg(const_cast<CSelenarDlg &>(dlg)) {}

    const AppSettings &Settings() const { return m_dlg.m_settings; }
    int FullHeight() const { return m_dlg.m_nFullHeight; }
    const QRect &MarkerUp() const { return m_dlg.m_rcMarkerUp; }
    const QRect &MarkerDown() const { return m_dlg.m_rcMarkerDown; }
    QAction *MenuAction(int id) const { return m_dlg.m_menu->Action(id); }
    // Made on first use, as when the user first opens them.
    QMenu *MainMenu() const { return m_dlg.m_menu->Main(); }
    QMenu *FormatMenu() const { return m_dlg.m_menu->Format(); }
    QMenu *HemisphereMenu() const { return m_dlg.m_menu->Hemisphere(); }
    QMenu *HelpMenu() const { return m_dlg.m_menu->Help(); }
    CMoonImage *Image() const { return m_dlg.m_image; }
    QDateTimeEdit *Picker() const { return m_dlg.m_picker; }
    QPushButton *MenuButton() const { return m_dlg.m_menuButton; }
    CSimpleLink *LinkToday() const { return m_dlg.m_linkToday; }
    CSimpleLink *LinkPrev() const { return m_dlg.m_linkPrev; }
    CSimpleLink *LinkNext() const { return m_dlg.m_linkNext; }
    QAbstractButton *ViewMarker() const { return m_dlg.m_viewMarker; }
    CShownDay *Day() const { return m_dlg.m_day; }
    OleDate PickerValue() const;

private:
    CSelenarDlg &m_dlg;
};

inline MainWindowParts Parts(const CSelenarDlg &dlg)
{
    return MainWindowParts(dlg);
}

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    std::string SettingsFile() const;
    void WriteSettings(const std::vector<std::uint8_t> &bytes) const;
    // Empty when there is no file.
    std::vector<std::uint8_t> ReadSettings() const;
    bool SettingsFileExists() const;

    // Starts the window and shows it, as the application does.
    std::unique_ptr<CSelenarDlg> Start();
    // The same on a platform where the compositor alone places windows (native Wayland).
    std::unique_ptr<CSelenarDlg> StartUnplaced();

    // Makes the window read its clock from *now, which the test moves.
    static void UseClock(CSelenarDlg &dlg, const WallTime *now);
    // The date watch's own check, as the midnight alarm runs it.
    static void CheckDate(CSelenarDlg &dlg);
    static CDayWatch &DayWatch(CSelenarDlg &dlg);

    QTemporaryDir m_home;
    std::string m_savedConfigHome;
    bool m_hadConfigHome = false;
};

// The 18 bytes of a record as the settings file stores them.
std::vector<std::uint8_t> SettingsBytes(std::int32_t left, std::int32_t top, std::int32_t format,
                                        bool northern, bool fullView, std::int32_t version = 351);

// A moment given in UTC, unambiguous in any zone.
WallTime Utc(int year, unsigned month, unsigned day, int hour, int minute, int second, int milliseconds = 0);

// Sets the process's time zone, which the C library's local time follows, and
// puts the old one back when it goes.
class TimeZone
{
public:
    explicit TimeZone(const char *name);
    ~TimeZone();
    TimeZone(const TimeZone &) = delete;
    TimeZone &operator=(const TimeZone &) = delete;

private:
    std::string m_saved;
    bool m_hadZone = false;
};

// Whatever the process writes to stderr while it lives.
class CapturedStderr
{
public:
    CapturedStderr();
    ~CapturedStderr();
    CapturedStderr(const CapturedStderr &) = delete;
    CapturedStderr &operator=(const CapturedStderr &) = delete;

    // What was written until now; nothing is caught after it.
    std::string Text();

private:
    void Restore();

    std::FILE *m_file;
    int m_saved;
};

// Runs fn as soon as the event loop turns, for closing modal menus and boxes.
void Soon(std::function<void()> fn);
// Runs act on the widget that find gives, as soon as it gives one: for acting
// in a menu or box whose opening only starts once some key is released.
void WhenShown(std::function<QWidget *()> find, std::function<void(QWidget *)> act);

// Puts the window on a day, as a user gets there; false when the day lies outside its range.
bool ShowDay(const CSelenarDlg &dlg, const OleDate &date);

// A date from its fields, and a date as the tests compare it.
OleDate At(int year, int month, int day, int hour, int minute, int second);
std::string Shown(const OleDate &date);
// The picker's value, and the "Time Format" item of the default format, which follows the picker.
std::string PickerDay(const CSelenarDlg &dlg);
std::string FormatLabel(const CSelenarDlg &dlg);

// The full view's size, in pixels.
inline constexpr int FULL_HEIGHT = 219;
inline constexpr int WIDTH = 149;

// Whether a menu item carries its check, and the format items that do.
bool Checked(const CSelenarDlg &dlg, int id);
std::vector<int> CheckedFormats(const CSelenarDlg &dlg);

// A double click as a widget receives it: press, release, double click, release.
void DoubleClick(QWidget *widget, const QPoint &pos = QPoint(5, 5));
