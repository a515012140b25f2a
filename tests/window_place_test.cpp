// SPDX-License-Identifier: MIT
// The window's place: when a stored place is kept, where the window goes
// otherwise, and what the platforms that place windows themselves keep.

#include "main_window_fixture.h"

#include "settings/app_settings.h"
#include "window/window_place.h"

#include <QGuiApplication>
#include <QScreen>

#include <cstdint>

namespace {

// Width and height of the window in full view; the off-desktop test expects this height once the
// window has opened.
constexpr int FULL_HEIGHT = 219;
constexpr int WIDTH = 149;
// The window's size while its place is restored, before the view's height is set.
constexpr QSize START_SIZE(WIDTH, FULL_HEIGHT - 50);

// The available area leaves out panels and docks, while centring uses the primary screen's whole
// geometry.
QRect AvailableScreen()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// The rows show that the kept part is the top 20 rows across the full 149-pixel width, and that it
// must lie on a single screen. At y 1060 its rows 1060 to 1079 fit the first screen's 1080, but at
// 1061 they do not. At x 1771 the columns end at 1919, and one more reaches x 1920, which at y 10
// is above the second monitor.
TEST(TitleStrip, KeptWhenTheTopOfTheWindowLiesOnOneScreen)
{
    // As X11 joins monitors: a wide one at the origin and a shorter one right
    // of it and lower, which leaves gaps above and below the second.
    const QList<QRect> sideBySide = {QRect(0, 0, 1920, 1080), QRect(1920, 200, 1280, 1024)};
    // The primary screen right of a screen at negative coordinates.
    const QList<QRect> leftOfPrimary = {QRect(1280, 0, 1920, 1080), QRect(0, 100, 1280, 1024)};
    // A panel along the top takes the first 30 rows of the available area.
    const QList<QRect> topPanel = {QRect(0, 30, 1920, 1050)};
    struct Row
    {
        const char *name;
        const QList<QRect> &screens;
        QPoint topLeft;
        bool kept;
    };
    const Row rows[] = {
        {"the first screen's top-left corner", sideBySide, {0, 0}, true},
        {"on the second monitor", sideBySide, {2500, 600}, true},
        {"the strip's last row on the first screen's last row", sideBySide, {100, 1060}, true},
        {"the strip's last row one below the first screen", sideBySide, {100, 1061}, false},
        {"the right edge on the first screen's last column", sideBySide, {1920 - WIDTH, 10}, true},
        {"one pixel across onto the second monitor's gap", sideBySide, {1920 - WIDTH + 1, 10}, false},
        {"across both monitors, where both are", sideBySide, {1900, 300}, false},
        {"the second monitor's top-left corner", sideBySide, {1920, 200}, true},
        {"in the gap above the second monitor", sideBySide, {2500, 100}, false},
        {"one pixel of the window left on a screen", sideBySide, {3199, 1223}, false},
        {"a corner on the screen, the rest off its right", sideBySide, {3199 - 10, 600}, false},
        {"left of both", sideBySide, {-1, 10}, false},
        {"on the screen left of the primary", leftOfPrimary, {10, 500}, true},
        {"on the primary away from the origin", leftOfPrimary, {1280, 0}, true},
        {"above the screen left of the primary", leftOfPrimary, {10, 50}, false},
        {"under the top panel", topPanel, {0, 30}, true},
        {"behind the top panel", topPanel, {0, 29}, false},
        {"no screens at all", {}, {0, 0}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Given a screen list, IsOnDesktop judges against those rectangles alone, and an empty
        // list keeps nothing.
        EXPECT_EQ(IsOnDesktop(QRect(row.topLeft, START_SIZE), row.screens), row.kept);
    }
}

// Without a screen list the checks use this machine's screens. The available area's top-left keeps
// the strip, but one pixel left of it does not, and neither does a window starting at its
// bottom-right pixel.
TEST(TitleStrip, ThisPlatformsScreenAndCentring)
{
    const QRect screen = AvailableScreen();
    EXPECT_TRUE(IsOnDesktop(QRect(screen.topLeft(), START_SIZE)));
    EXPECT_FALSE(IsOnDesktop(QRect(screen.topLeft() - QPoint(1, 0), START_SIZE)));
    EXPECT_FALSE(IsOnDesktop(QRect(screen.bottomRight(), START_SIZE)));
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    // CentredOrigin ignores the window's position and centres its size on the primary screen: half
    // of 149 is 74 and half of 169 is 84.
    EXPECT_EQ(CentredOrigin(QRect(500, 500, 149, 169)),
              primary.topLeft() + QPoint(primary.width() / 2 - 74, primary.height() / 2 - 84));
}

// Worked: a primary screen of 1920 by 1080 at the origin gives 960 - 74 = 886 and 540 - 84 = 456.
// The screen's own top-left is added, whether or not it is negative.
TEST(TitleStrip, CentredOriginCentresOnThePrimaryScreenWhereverItLies)
{
    const QRect window(500, 500, 149, 169);
    struct Row
    {
        const char *name;
        QRect primary;
        QPoint origin;
    };
    const Row rows[] = {
        {"at the origin", {0, 0, 1920, 1080}, {960 - 74, 540 - 84}},
        {"right of another screen", {1920, 0, 1280, 1024}, {1920 + 640 - 74, 512 - 84}},
        {"lower, right of another screen", {1920, 200, 1280, 1024}, {1920 + 640 - 74, 200 + 512 - 84}},
        {"at negative coordinates", {-1280, -300, 1280, 1024}, {-1280 + 640 - 74, -300 + 512 - 84}},
        // Each half is an integer division truncating toward zero.
        {"of odd size", {0, 0, 1281, 1025}, {640 - 74, 512 - 84}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CentredOrigin(window, row.primary), row.origin);
    }
}

// CWindowPlace(true) is a platform where the program places its window. Restore returns the stored
// place when it is on the desktop and the centred one when it is not, and writes that back into
// the settings; Record then stores the new position. With false, the stored place passes through
// both calls untouched, even off every screen.
TEST(PlaceRecord, RestoresChecksAndRecordsOnlyWhereThePlatformPlacesWindows)
{
    struct Row
    {
        const char *name;
        bool placesWindows;
        QPoint stored;
        QPoint opened;
        QPoint recorded;
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const QPoint centred = CentredOrigin(QRect(QPoint(), START_SIZE));
    const Row rows[] = {
        {"on the screen", true, {40, 30}, {40, 30}, {300, 200}},
        {"off the screen", true, {-5000, 7}, centred, {300, 200}},
        {"a compositor's window on the screen", false, {40, 30}, {40, 30}, {40, 30}},
        {"a compositor's window off every screen", false, {-5000, 7}, {-5000, 7}, {-5000, 7}},
    };
    // The first row holds only if 40,30 at the start size lies on this machine's primary screen;
    // otherwise Restore would centre it.
    ASSERT_TRUE(screen.contains(QRect(QPoint(40, 30), START_SIZE)));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const CWindowPlace place(row.placesWindows);
        AppSettings settings;
        settings.nLeft = row.stored.x();
        settings.nTop = row.stored.y();
        EXPECT_EQ(place.Restore(settings, QRect(QPoint(), START_SIZE)), row.opened);
        EXPECT_EQ(QPoint(settings.nLeft, settings.nTop), row.opened);
        place.Record(settings, QPoint(300, 200));
        EXPECT_EQ(QPoint(settings.nLeft, settings.nTop), row.recorded);
    }
}

using WindowPlace = MainWindowTest;

// Each row writes a stored place, starts the window and expects it where the row says, with the
// settings holding the same place, so a centred window is what gets stored. The centre uses the
// start height of 169, halved to 84, although the finished window is 219 high.
TEST_F(WindowPlace, APlaceOffTheDesktopIsCentredWithTheStartHeight)
{
    const QRect screen = AvailableScreen();
    const QRect primary = QGuiApplication::primaryScreen()->geometry();
    const QPoint centred = primary.topLeft() + QPoint(primary.width() / 2 - WIDTH / 2,
                                                      primary.height() / 2 - (FULL_HEIGHT - 50) / 2);
    // The title strip's last pixel on the available area's last: the window's right edge on the
    // last column, and the strip's 20 rows ending on the last row.
    const QPoint lastKept = screen.topLeft() + QPoint(screen.width() - WIDTH, screen.height() - 20);
    struct Row
    {
        const char *name;
        QPoint stored;
        QPoint expected;
    };
    const Row rows[] = {
        {"left of the screen", {-1, 10}, centred},
        {"above the screen", {10, -1}, centred},
        {"at the right edge", {screen.width(), 10}, centred},
        {"at the bottom edge", {10, screen.height()}, centred},
        {"far away, as on a second monitor", {screen.width() + 500, 200}, centred},
        {"past what any display holds", {INT32_MAX, INT32_MIN}, centred},
        {"only the top-left pixel on the screen", {screen.width() - 1, screen.height() - 1}, centred},
        {"the title strip's last pixel on the screen's last", lastKept, lastKept},
        {"the title strip one pixel lower", lastKept + QPoint(0, 1), centred},
        {"the title strip one pixel further right", lastKept + QPoint(1, 0), centred},
        {"the top-left corner", screen.topLeft(), screen.topLeft()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Each row rewrites the settings before a fresh Start, so no place carries over from the
        // row before.
        WriteSettings(SettingsBytes(row.stored.x(), row.stored.y(), 5, true, true));
        auto dlg = Start();
        EXPECT_EQ(dlg->pos(), row.expected);
        EXPECT_EQ(Parts(*dlg).Settings().nLeft, row.expected.x());
        EXPECT_EQ(Parts(*dlg).Settings().nTop, row.expected.y());
        // Whether the place was kept or centred, the window ends at its full-view height once the
        // view is set.
        EXPECT_EQ(dlg->height(), FULL_HEIGHT);
    }
}


// Under native Wayland the window cannot know where it is: whatever pos()
// says, the stored place survives the run untouched.
TEST_F(WindowPlace, UnplacedTheStoredPlaceIsKeptAsItWas)
{
    struct Row
    {
        const char *name;
        QPoint stored;
    };
    const Row rows[] = {
        {"on the screen", {40, 30}},
        {"off every screen, as an X11 run on another monitor left it", {-5000, 7}},
    };
    // Neither stored place is checked against the screens: the window reads both as they are.
    // After a move and the Close command, the file holds the same bytes as were written.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WriteSettings(SettingsBytes(row.stored.x(), row.stored.y(), 2, false, true));
        auto dlg = StartUnplaced();
        EXPECT_EQ(Parts(*dlg).Settings().nLeft, row.stored.x());
        EXPECT_EQ(Parts(*dlg).Settings().nTop, row.stored.y());
        dlg->move(300, 200);
        dlg->OnCommand(IDM_CLOSE);
        EXPECT_EQ(ReadSettings(), SettingsBytes(row.stored.x(), row.stored.y(), 2, false, true));
    }
    // Without a file the defaults are stored, choices and all.
    QFile::remove(QString::fromStdString(SettingsFile()));
    auto dlg = StartUnplaced();
    dlg->move(300, 200);
    dlg->OnCommand(IDM_SOUTHERN);
    // close() returns true when the window accepts the close, and the file read afterwards holds
    // the place 0,0.
    EXPECT_TRUE(dlg->close());
    EXPECT_EQ(ReadSettings(), SettingsBytes(0, 0, 5, false, true));
}

// A stored place no display holds would overflow the window's rectangle
// arithmetic: it comes in as the nearest place a display holds, and stays so.
TEST_F(WindowPlace, UnplacedAPlaceNoDisplayHoldsComesInAsTheNearestOne)
{
    // The largest x and the smallest y come in clamped to LAST_WINDOW_EDGE and FIRST_WINDOW_EDGE,
    // and closing writes the clamped values, not the ones read.
    WriteSettings(SettingsBytes(INT32_MAX, INT32_MIN, 2, false, true));
    auto dlg = StartUnplaced();
    EXPECT_EQ(Parts(*dlg).Settings().nLeft, LAST_WINDOW_EDGE);
    EXPECT_EQ(Parts(*dlg).Settings().nTop, FIRST_WINDOW_EDGE);
    dlg->OnCommand(IDM_CLOSE);
    EXPECT_EQ(ReadSettings(), SettingsBytes(LAST_WINDOW_EDGE, FIRST_WINDOW_EDGE, 2, false, true));
}

} // namespace
