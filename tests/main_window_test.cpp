// SPDX-License-Identifier: MIT
// The main window's start, its kind of window, and its two views with the triangle.

#include "main_window_fixture.h"

#include "controls/simple_link.h"
#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"
#include "picture/moon_image.h"
#include "settings/app_settings.h"
#include "window/selenar_app.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using MainWindowStart = MainWindowTest;

// With no settings file the window starts at (0, 0), in the full view, with format 5 and the
// northern hemisphere, and stamps version 351.
TEST_F(MainWindowStart, FirstStartWithoutAFile)
{
    auto dlg = Start();
    EXPECT_EQ(dlg->windowTitle(), "Moon Phase");
    EXPECT_EQ(dlg->pos(), QPoint(0, 0));
    EXPECT_EQ(dlg->size(), QSize(WIDTH, FULL_HEIGHT));
    EXPECT_EQ(Parts(*dlg).FullHeight(), FULL_HEIGHT);
    EXPECT_FALSE(Parts(*dlg).Picker()->isHidden());
    EXPECT_FALSE(Parts(*dlg).MenuButton()->isHidden());
    EXPECT_EQ(Parts(*dlg).MenuAction(IDM_VIEW_MODE)->text(), "Compact");
    EXPECT_EQ(CheckedFormats(*dlg), std::vector<int>{IDM_FORMAT_FIRST + 5});
    EXPECT_TRUE(Checked(*dlg, IDM_NORTHERN));
    EXPECT_FALSE(Checked(*dlg, IDM_SOUTHERN));
    EXPECT_EQ(Parts(*dlg).Picker()->displayFormat(), "dd-MMM-yyyy");

    const AppSettings &s = Parts(*dlg).Settings();
    EXPECT_EQ(s.nVersion, 351);
    EXPECT_EQ(s.nDateFormat, 5);
    EXPECT_TRUE(s.bNorthern);
    EXPECT_TRUE(s.bFullView);

    // The folder is made at once, the file only when the window closes.
    EXPECT_TRUE(QDir(m_home.filePath("Selenar")).exists());
    EXPECT_FALSE(SettingsFileExists());

    // The format items show today in each format, not the patterns.
    const OleDate today = OleDate::Now();
    // DateFormatPattern(index, false) gives each item's expected text from today's date.
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(Parts(*dlg).MenuAction(IDM_FORMAT_FIRST + index)->text().toStdString(),
                  today.Format(DateFormatPattern(index, false)));
    }
    EXPECT_EQ(Parts(*dlg).Image()->Date().Format("%Y-%m-%d"), today.Format("%Y-%m-%d"));
}

TEST_F(MainWindowStart, TheTemplateLayout)
{
    auto dlg = Start();
    // The image's contents are two pixels smaller than its geometry in each direction: 137×158
    // against 135×156.
    EXPECT_EQ(Parts(*dlg).Image()->geometry(), QRect(6, 5, 137, 158));
    EXPECT_EQ(Parts(*dlg).Image()->contentsRect().size(), QSize(135, 156));
    EXPECT_EQ(Parts(*dlg).Picker()->geometry(), QRect(8, 182, 93, 24));
    EXPECT_EQ(Parts(*dlg).MenuButton()->geometry(), QRect(105, 182, 36, 24));
    EXPECT_EQ(Parts(*dlg).LinkToday()->text(), "Today");
    EXPECT_EQ(Parts(*dlg).LinkPrev()->text(), "Prev");
    EXPECT_EQ(Parts(*dlg).LinkNext()->text(), "Next");
    EXPECT_EQ(Parts(*dlg).LinkPrev()->toolTip(), "Previous Day");
    EXPECT_EQ(Parts(*dlg).LinkNext()->toolTip(), "Next Day");
    EXPECT_EQ(Parts(*dlg).LinkToday()->toolTip(), "Go to Today");
    // MarkerDown (y 181) lies just above the picker's top at 182, and MarkerUp (y 210) lies below
    // the picker's bottom at 206.
    EXPECT_EQ(Parts(*dlg).MarkerUp(), QRect(69, 210, 8, 4));
    EXPECT_EQ(Parts(*dlg).MarkerDown(), QRect(69, 181, 8, 4));
    EXPECT_EQ(dlg->focusWidget(), Parts(*dlg).MenuButton());
    // Not the default button: Enter away from it is the window's OK.
    EXPECT_FALSE(Parts(*dlg).MenuButton()->autoDefault());
    EXPECT_FALSE(Parts(*dlg).MenuButton()->isDefault());
    EXPECT_FALSE(dlg->windowIcon().isNull());
}

// Stored record: position (20, 30), format 2, southern hemisphere, compact view. The compact
// height is 219 - 30 = 189.
TEST_F(MainWindowStart, StoredCompactViewFormatAndSouthernHemisphere)
{
    WriteSettings(SettingsBytes(20, 30, 2, false, false));
    auto dlg = Start();
    EXPECT_EQ(dlg->pos(), QPoint(20, 30));
    EXPECT_EQ(dlg->height(), FULL_HEIGHT - 30);
    EXPECT_TRUE(Parts(*dlg).Picker()->isHidden());
    EXPECT_TRUE(Parts(*dlg).MenuButton()->isHidden());
    EXPECT_FALSE(Parts(*dlg).LinkToday()->isHidden());
    EXPECT_EQ(Parts(*dlg).MenuAction(IDM_VIEW_MODE)->text(), "Full");
    EXPECT_EQ(CheckedFormats(*dlg), std::vector<int>{IDM_FORMAT_FIRST + 2});
    EXPECT_EQ(Parts(*dlg).Picker()->displayFormat(), "dd.MM.yyyy");
    // A format without time fields still leaves the picker the time of day of the start.
    EXPECT_LE(std::abs(Parts(*dlg).PickerValue().value - Parts(*dlg).Image()->Date().value), 2.0 / 86400);
    EXPECT_TRUE(Checked(*dlg, IDM_SOUTHERN));
    EXPECT_FALSE(Checked(*dlg, IDM_NORTHERN));
    EXPECT_FALSE(Parts(*dlg).Settings().bNorthern);
}

// A version of 300 becomes 351 at load. Format 9 is kept as it is, though no item is checked for
// it and the picker shows the default pattern; closing writes 9 back with the new stamp.
TEST_F(MainWindowStart, AnOldStampIsReplacedAndAnUnlistedFormatKept)
{
    WriteSettings(SettingsBytes(0, 0, 9, true, true, 300));
    auto dlg = Start();
    EXPECT_EQ(Parts(*dlg).Settings().nVersion, 351);
    EXPECT_EQ(Parts(*dlg).Settings().nDateFormat, 9);
    EXPECT_TRUE(CheckedFormats(*dlg).empty());
    EXPECT_EQ(Parts(*dlg).Picker()->displayFormat(), "dd-MMM-yyyy");
    dlg->OnCommand(IDM_CLOSE);
    EXPECT_EQ(ReadSettings(), SettingsBytes(0, 0, 9, true, true, 351));
}

// A stored index far outside the ten format commands must not run another
// command: it shows the default pattern, and is the default index from then on.
TEST_F(MainWindowStart, AFormatIndexOutsideTheFormatCommandsRunsNoOtherCommand)
{
    UrlCatcher catcher;
    // Negative values, 10 just past the last index, 1000, and the int32 extremes. INT32_MAX -
    // IDM_FORMAT_FIRST makes IDM_FORMAT_FIRST + format land exactly on INT32_MAX.
    for (int format : {-15, -10, -20, 1000, -330, 10, INT32_MAX, INT32_MAX - IDM_FORMAT_FIRST, INT32_MIN}) {
        SCOPED_TRACE(format);
        // Each round overwrites the file, so each start reads only its own record.
        WriteSettings(SettingsBytes(0, 0, format, true, true));
        auto dlg = Start();
        // Visible and still at full height: no view toggle or close ran in place of a format
        // command.
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->height(), FULL_HEIGHT);
        EXPECT_EQ(Parts(*dlg).Settings().nDateFormat, DEFAULT_DATE_FORMAT);
        EXPECT_EQ(CheckedFormats(*dlg), std::vector<int>{IDM_FORMAT_FIRST + DEFAULT_DATE_FORMAT});
        EXPECT_EQ(Parts(*dlg).Picker()->displayFormat(), "dd-MMM-yyyy");
    }
    EXPECT_TRUE(catcher.urls.isEmpty());
}

using MainWindowKind = MainWindowTest;

TEST_F(MainWindowKind, AnApplicationWindowOfItsOwnWithAFixedSize)
{
    auto dlg = Start();
    // A normal top-level window, not a dialog: it gets a taskbar entry of its own.
    EXPECT_EQ(dlg->windowType(), Qt::Window);
    EXPECT_EQ(dlg->windowHandle()->type(), Qt::Window);
    EXPECT_FALSE(dlg->isModal());
    EXPECT_EQ(dlg->windowModality(), Qt::NonModal);
    EXPECT_EQ(dlg->windowHandle()->modality(), Qt::NonModal);
    EXPECT_EQ(dlg->windowHandle()->transientParent(), nullptr);
    EXPECT_EQ(dlg->parentWidget(), nullptr);
    const Qt::WindowFlags flags = dlg->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowTitleHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    // Equal minimum and maximum sizes make the window fixed in size.
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    // Also in the compact view.
    dlg->OnCommand(IDM_VIEW_MODE);
    EXPECT_EQ(dlg->minimumSize(), dlg->maximumSize());
    EXPECT_EQ(dlg->minimumSize(), QSize(WIDTH, FULL_HEIGHT - 30));
}

// What the window tells an X11 window manager, read back from the X server.
class X11Window
{
public:
    // winId gives the native X window id that the property queries below need.
    explicit X11Window(const QWidget &window)
        : m_connection(qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection()),
          m_window(static_cast<xcb_window_t>(window.winId()))
    {
    }

    // Interning with only_if_exists set to 0 creates the atom if the server has none yet. A failed
    // request gives a null reply, and then XCB_ATOM_NONE is returned.
    xcb_atom_t Atom(const char *name) const
    {
        const auto cookie = xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(m_connection, cookie, nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // The 32-bit items of a property; empty when the window has none.
    std::vector<uint32_t> Property(const char *name) const
    {
        // Asks for up to 64 32-bit units of the property, of any type, without deleting it.
        const auto cookie = xcb_get_property(m_connection, 0, m_window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64);
        xcb_get_property_reply_t *reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        std::vector<uint32_t> items;
        // Only 32-bit properties are read. The value length is in bytes here, so dividing by 4
        // gives the item count.
        if (reply != nullptr && reply->format == 32) {
            const auto *data = static_cast<const uint32_t *>(xcb_get_property_value(reply));
            items.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
        return items;
    }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window;
};

TEST_F(MainWindowKind, OnX11ANormalWindowNeitherModalNorTransient)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server (QT_QPA_PLATFORM=xcb)";
    auto dlg = Start();
    const X11Window x11(*dlg);
    EXPECT_EQ(x11.Property("_NET_WM_WINDOW_TYPE"), std::vector<uint32_t>{x11.Atom("_NET_WM_WINDOW_TYPE_NORMAL")});
    EXPECT_TRUE(x11.Property("WM_TRANSIENT_FOR").empty());
    const std::vector<uint32_t> state = x11.Property("_NET_WM_STATE");
    EXPECT_EQ(std::count(state.begin(), state.end(), x11.Atom("_NET_WM_STATE_MODAL")), 0);

    // Motif hints: flags, functions, decorations. Minimise and close, no maximise.
    constexpr uint32_t MWM_FUNC_MINIMIZE = 1 << 3;
    constexpr uint32_t MWM_FUNC_MAXIMIZE = 1 << 4;
    constexpr uint32_t MWM_FUNC_CLOSE = 1 << 5;
    const std::vector<uint32_t> motif = x11.Property("_MOTIF_WM_HINTS");
    // Stops before motif[1] is read when the hints are too short to hold a functions item.
    ASSERT_GE(motif.size(), 2u);
    EXPECT_TRUE(motif[1] & MWM_FUNC_MINIMIZE);
    EXPECT_TRUE(motif[1] & MWM_FUNC_CLOSE);
    EXPECT_FALSE(motif[1] & MWM_FUNC_MAXIMIZE);
}

using MainWindowRun = MainWindowTest;

TEST_F(MainWindowRun, TheApplicationsLoopRunsTheWindowUntilItCloses)
{
    bool found = false;
    bool modal = true;
    // Queued before InitInstance enters its loop. It runs once the loop turns, notes whether the
    // visible window or any modal widget is modal, and closes the window.
    Soon([&] {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            auto *dlg = qobject_cast<CSelenarDlg *>(widget);
            if (dlg == nullptr || !dlg->isVisible())
                continue;
            found = true;
            modal = dlg->isModal() || QApplication::activeModalWidget() != nullptr;
            dlg->OnCommand(IDM_CLOSE);
        }
    });
    // Should the window fail to end the loop, the test ends it and fails.
    bool stoppedByGuard = false;
    QTimer guard;
    guard.setSingleShot(true);
    // A window that never ends the loop would hang the test; after 20 seconds the guard ends the
    // loop with status 1 and marks the run as stopped.
    QObject::connect(&guard, &QTimer::timeout, [&stoppedByGuard] {
        stoppedByGuard = true;
        QApplication::exit(1);
    });
    guard.start(std::chrono::seconds(20));

    EXPECT_FALSE(CSelenarApp().InitInstance());
    EXPECT_FALSE(stoppedByGuard);
    EXPECT_TRUE(found);
    EXPECT_FALSE(modal);
    // Closing writes the defaults: (0, 0), format 5, northern, full view, version 351.
    EXPECT_EQ(ReadSettings(), SettingsBytes(0, 0, 5, true, true));
}

using MainWindowViews = MainWindowTest;

TEST_F(MainWindowViews, TwoTogglesRestoreTheLayoutAndTheCornerNeverMoves)
{
    auto dlg = Start();
    dlg->move(40, 50);
    // The corner is read back from pos() after the move, not taken from the requested 40, 50.
    const QPoint corner = dlg->pos();

    dlg->OnCommand(IDM_VIEW_MODE);
    EXPECT_EQ(dlg->pos(), corner);
    EXPECT_EQ(dlg->height(), FULL_HEIGHT - 30);
    EXPECT_EQ(dlg->width(), WIDTH);
    EXPECT_TRUE(Parts(*dlg).Picker()->isHidden());
    EXPECT_TRUE(Parts(*dlg).MenuButton()->isHidden());
    EXPECT_EQ(Parts(*dlg).MenuAction(IDM_VIEW_MODE)->text(), "Full");
    EXPECT_FALSE(Parts(*dlg).Settings().bFullView);

    dlg->OnCommand(IDM_VIEW_MODE);
    EXPECT_EQ(dlg->pos(), corner);
    EXPECT_EQ(dlg->height(), FULL_HEIGHT);
    EXPECT_FALSE(Parts(*dlg).Picker()->isHidden());
    EXPECT_FALSE(Parts(*dlg).MenuButton()->isHidden());
    EXPECT_EQ(Parts(*dlg).MenuAction(IDM_VIEW_MODE)->text(), "Compact");
    EXPECT_TRUE(Parts(*dlg).Settings().bFullView);
}

// The controls the compact view hides give the focus to the window, as at a
// compact start: Space then opens no menu from a hidden button.
TEST_F(MainWindowViews, SwitchingToTheCompactViewTakesTheFocusOffTheHiddenControls)
{
    struct Row
    {
        const char *name;
        std::function<QWidget *(CSelenarDlg &)> control;
    };
    const Row rows[] = {
        {"the Menu button", [](CSelenarDlg &dlg) -> QWidget * { return Parts(dlg).MenuButton(); }},
        {"the picker", [](CSelenarDlg &dlg) -> QWidget * { return Parts(dlg).Picker(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        auto dlg = Start();
        dlg->activateWindow();
        // Key clicks go to the active window, so the test waits until this one is active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        QWidget *control = row.control(*dlg);
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        // Ctrl+M switches the view; the assertion below confirms it is now compact.
        QTest::keyClick(dlg->windowHandle(), Qt::Key_M, Qt::ControlModifier);
        ASSERT_FALSE(Parts(*dlg).Settings().bFullView);
        EXPECT_FALSE(control->hasFocus());
        EXPECT_EQ(QApplication::focusWidget(), dlg.get());

        // Any menu that opens within a moment is closed again, and noted.
        bool menuOpened = false;
        const QDeadlineTimer deadline(500);
        // Polls every 10 ms for up to 500 ms and closes any popup so a menu cannot block the test.
        // The 600 ms wait outlasts the last poll, so no queued call touches these locals after the
        // round ends.
        std::function<void()> look = [&] {
            if (QWidget *popup = QApplication::activePopupWidget()) {
                menuOpened = true;
                popup->close();
            } else if (!deadline.hasExpired()) {
                QTimer::singleShot(10, look);
            }
        };
        Soon(look);
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Space);
        QTest::qWait(600);
        EXPECT_FALSE(menuOpened);
    }
}

} // namespace
