// SPDX-License-Identifier: MIT
// The triangle that switches the view: where it takes a click, how it points,
// and how the keyboard and a screen reader reach it.

#include "main_window_fixture.h"

#include "window/view_marker.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QTest>

namespace {

// Through the window, as a real click lands on whatever lies under the pointer.
using ViewMarker = MainWindowTest;

// Each click goes to the window's handle at a point in window coordinates, so it lands on whatever
// control lies there. The marker rectangles are 8 by 4 pixels, so x+8 and y+4 are the first column
// and row outside.
TEST_F(ViewMarker, TheTriangleTogglesOnlyInsideItsRectangle)
{
    auto dlg = Start();
    const QRect up = Parts(*dlg).MarkerUp();
    const QRect down = Parts(*dlg).MarkerDown();
    struct Row
    {
        const char *name;
        QPoint point;
        bool toggles;
    };
    // In full view the triangle is `up`; `down` is the compact view's.
    const Row fullRows[] = {
        {"one pixel right of it", {up.x() + 8, up.y() + 1}, false},
        {"one pixel below it", {up.x() + 1, up.y() + 4}, false},
        {"inside the compact view's rectangle", {down.x() + 1, down.y() + 1}, false},
        {"its top-left corner", up.topLeft(), true},
    };
    for (const Row &row : fullRows) {
        SCOPED_TRACE(row.name);
        QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, row.point);
        // Only the last row of each table toggles, so every earlier row must leave the view as it
        // was. Moving a toggling row up would flip the expectation of the rows after it.
        EXPECT_EQ(Parts(*dlg).Settings().bFullView, !row.toggles);
    }
    ASSERT_FALSE(Parts(*dlg).Settings().bFullView);
    // The menu item names the view it would switch to, so in compact view it reads "Full".
    EXPECT_EQ(Parts(*dlg).MenuAction(IDM_VIEW_MODE)->text(), "Full");

    const Row compactRows[] = {
        {"inside the full view's rectangle", {up.x() + 1, up.y() + 1}, false},
        {"one pixel right of it", {down.x() + 8, down.y()}, false},
        {"its last pixel", {down.x() + 7, down.y() + 3}, true},
    };
    for (const Row &row : compactRows) {
        SCOPED_TRACE(row.name);
        QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, row.point);
        // In compact view bFullView stays false until the last row toggles it back to true.
        EXPECT_EQ(Parts(*dlg).Settings().bFullView, row.toggles);
    }
    // Only the left button works the triangle.
    QTest::mouseClick(dlg->windowHandle(), Qt::RightButton, {}, up.topLeft());
    // The right click falls on the full view's triangle, which is the one showing again, so only
    // the button choice leaves the view unchanged.
    EXPECT_TRUE(Parts(*dlg).Settings().bFullView);
    EXPECT_EQ(Parts(*dlg).MenuAction(IDM_VIEW_MODE)->text(), "Compact");
}

TEST_F(ViewMarker, TheTrianglePointsUpInFullViewAndDownInCompactView)
{
    auto dlg = Start();
    // The checks below count pixels that differ from the Window colour and expect the Dark colour
    // inside the triangle; if the two were equal, neither check could tell them apart.
    const QColor fill = dlg->palette().color(QPalette::Dark);
    const QColor face = dlg->palette().color(QPalette::Window);
    ASSERT_NE(fill, face);
    const QRect up = Parts(*dlg).MarkerUp();
    // Points up: the base row is wide, the apex row narrow.
    QImage full = dlg->grab().toImage();
    // Counts the pixels of row y, from `from` to `to` inclusive, that differ from the face colour.
    // The calls scan nine columns, x to x+8, one past the 8-pixel rectangle.
    auto filledRun = [](const QImage &image, int y, int from, int to, const QColor &face) {
        int count = 0;
        for (int x = from; x <= to; ++x)
            count += image.pixel(x, y) != face.rgb();
        return count;
    };
    // Row y+3 is the rectangle's bottom and y+1 lies near its top, so a triangle pointing up fills
    // more of the lower row, with its middle column x+4 in the fill colour.
    EXPECT_GT(filledRun(full, up.y() + 3, up.x(), up.x() + 8, face),
              filledRun(full, up.y() + 1, up.x(), up.x() + 8, face));
    EXPECT_EQ(full.pixel(up.x() + 4, up.y() + 3), fill.rgb());

    // The command moves the marker to the compact view's rectangle, which is why `down` is read
    // only afterwards; there the upper row must be the wider one.
    dlg->OnCommand(IDM_VIEW_MODE);
    const QRect down = Parts(*dlg).MarkerDown();
    QImage compact = dlg->grab().toImage();
    EXPECT_GT(filledRun(compact, down.y() + 1, down.x(), down.x() + 8, face),
              filledRun(compact, down.y() + 3, down.x(), down.x() + 8, face));
    EXPECT_EQ(compact.pixel(down.x() + 4, down.y() + 1), fill.rgb());
}

TEST_F(ViewMarker, AButtonNamedAfterWhatItDoes)
{
    auto dlg = Start();
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(Parts(*dlg).ViewMarker());
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Button);
    struct Row
    {
        const char *name;
        bool fullAfter;
    };
    // A press, as a screen reader gives it, toggles; the name follows the view.
    EXPECT_EQ(iface->text(QAccessible::Name), "Compact view");
    // The window starts in full view, so the first press goes to compact and the name then offers
    // the full view; the second press comes back. Each name is what the next press would give.
    const Row rows[] = {{"Full view", false}, {"Compact view", true}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // The press shows itself for a moment before it clicks.
        EXPECT_TRUE(QTest::qWaitFor([&] { return Parts(*dlg).Settings().bFullView == row.fullAfter; }));
        EXPECT_EQ(iface->text(QAccessible::Name), row.name);
    }
}

TEST_F(ViewMarker, SpaceTogglesOnceTabHasGivenItTheFocusWhichItShows)
{
    auto dlg = Start();
    // Key clicks reach the focus widget of the active window, so the window must be active before
    // Tab and Space are sent.
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QAbstractButton *marker = Parts(*dlg).ViewMarker();
    // Grabbed before the marker has the focus, so the grab after Tab shows whether the focus
    // changes its picture.
    const QImage unfocused = marker->grab().toImage();
    // The triangle is the last control of the window: Tab goes on from the Menu button.
    Parts(*dlg).MenuButton()->setFocus();
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), marker);
    EXPECT_NE(marker->grab().toImage(), unfocused);

    QTest::keyClick(dlg->windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(Parts(*dlg).Settings().bFullView);
    // Space toggles the view without moving the focus off the marker, so the second Space reaches
    // it again.
    EXPECT_EQ(QApplication::focusWidget(), marker);
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Space);
    EXPECT_TRUE(Parts(*dlg).Settings().bFullView);

    // A click leaves the focus where it was.
    Parts(*dlg).MenuButton()->setFocus();
    QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {}, Parts(*dlg).MarkerUp().topLeft());
    EXPECT_FALSE(Parts(*dlg).Settings().bFullView);
    EXPECT_NE(QApplication::focusWidget(), marker);
}

// A marker on its own, outside any window. ShowView takes the view and the rectangle, here full
// for every rectangle but the one at y 181, and Marker() must return that rectangle unchanged.
TEST(ViewMarkerAlone, TakesAClickOnlyInsideItsMarkerWhereverItIsPut)
{
    CViewMarker marker;
    int clicks = 0;
    QObject::connect(&marker, &CViewMarker::clicked, [&clicks] { ++clicks; });
    const QRect rects[] = {QRect(69, 210, 8, 4), QRect(69, 181, 8, 4), QRect(0, 0, 8, 4)};
    for (const QRect &rect : rects) {
        marker.ShowView(rect.y() != 181, rect);
        EXPECT_EQ(marker.Marker(), rect);
        struct Row
        {
            const char *name;
            QPoint point;
            bool clicks;
        };
        const Row rows[] = {
            {"its top-left corner", rect.topLeft(), true},
            {"its last pixel", rect.topLeft() + QPoint(7, 3), true},
            {"one pixel right", rect.topLeft() + QPoint(8, 0), false},
            {"one pixel below", rect.topLeft() + QPoint(0, 4), false},
            {"one pixel left", rect.topLeft() + QPoint(-1, 0), false},
            {"one pixel above", rect.topLeft() + QPoint(0, -1), false},
        };
        for (const Row &row : rows) {
            SCOPED_TRACE(row.name);
            const int before = clicks;
            // The rows are in the coordinates the rectangle is given in. Subtracting the marker's
            // position turns them into the widget's own, so the same table holds wherever the
            // widget stands.
            QTest::mouseClick(&marker, Qt::LeftButton, {}, row.point - marker.pos());
            EXPECT_EQ(clicks - before, row.clicks ? 1 : 0);
        }
    }
}

} // namespace
