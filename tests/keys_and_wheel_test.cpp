// SPDX-License-Identifier: MIT
// Changing the shown day from the keyboard and with the wheel over the picture.

#include "main_window_fixture.h"

#include "mean_month/moon.h"
#include "picture/moon_image.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

// One turn of a wheel over the middle of the widget, in eighths of a degree.
void TurnWheel(QWidget *widget, int angleDelta)
{
    const QPointF middle(widget->width() / 2.0, widget->height() / 2.0);
    QWheelEvent event(middle, widget->mapToGlobal(middle), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

class KeysAndWheel : public MainWindowTest
{
protected:
    std::unique_ptr<CSelenarDlg> StartActive()
    {
        auto dlg = Start();
        dlg->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }

    // "Today" below is read in this zone.
    const TimeZone m_zone{"UTC"};
};

TEST_F(KeysAndWheel, KeysStepADayALunationOrGoToToday)
{
    auto dlg = StartActive();
    // Today is a Saturday of a New Year's eve.
    const auto now = Utc(2026, 12, 31, 15, 4, 5);
    UseClock(*dlg, &now);
    struct Row
    {
        const char *name;
        OleDate from;
        Qt::Key key;
        const char *shown;
        const char *label;
    };
    const Row rows[] = {
        {"Right is Next", At(2016, 2, 28, 15, 42, 7), Qt::Key_Right, "2016-02-29 15:42:07", "29-Feb-2016"},
        {"Left is Prev", At(2015, 1, 1, 0, 0, 1), Qt::Key_Left, "2014-12-31 00:00:01", "31-Dec-2014"},
        {"Home is Today", At(2015, 3, 10, 12, 0, 0), Qt::Key_Home, "2026-12-31 15:04:05", "31-Dec-2026"},
        // The 15th and the 13th share the phase index 6.
        {"Page Down, 29 days on the same phase", At(2026, 12, 15, 12, 0, 0), Qt::Key_PageDown,
         "2027-01-13 12:00:00", "13-Jan-2027"},
        // From index 21 the 29th day has 20, the 30th day 21 again.
        {"Page Down, else 30 days", At(2026, 12, 1, 12, 0, 0), Qt::Key_PageDown, "2026-12-31 12:00:00",
         "31-Dec-2026"},
        {"Page Up, 29 days on the same phase", At(2026, 12, 1, 12, 0, 0), Qt::Key_PageUp,
         "2026-11-02 12:00:00", "02-Nov-2026"},
        // A new moon on the 9th; 29 days back lies index 1.
        {"Page Up, else 30 days", At(2026, 12, 9, 12, 0, 0), Qt::Key_PageUp, "2026-11-09 12:00:00",
         "09-Nov-2026"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowDay(*dlg, row.from));
        PaintCounter paints(Parts(*dlg).Image());
        QTest::keyClick(dlg.get(), row.key);
        EXPECT_EQ(PickerDay(*dlg), row.shown);
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), row.shown);
        EXPECT_EQ(FormatLabel(*dlg), row.label);
        EXPECT_EQ(paints.paints, 1);
    }
}

TEST_F(KeysAndWheel, ALunationKeepsThePhaseWhereverTwentyNineDaysDo)
{
    auto dlg = StartActive();
    // Four hundred lunations forward and back again, each 29 or 30 days, the
    // 30 only where the 29th day has another index.
    ASSERT_TRUE(ShowDay(*dlg, At(1950, 6, 1, 6, 30, 0)));
    for (const Qt::Key key : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        SCOPED_TRACE(key == Qt::Key_PageDown ? "forward" : "back");
        const int sign = key == Qt::Key_PageDown ? 1 : -1;
        for (int lunation = 0; lunation < 400; ++lunation) {
            const OleDate before = Parts(*dlg).PickerValue();
            QTest::keyClick(dlg.get(), key);
            const OleDate after = Parts(*dlg).PickerValue();
            const double days = std::round((after.value - before.value) * sign);
            OleDate shortStep = before;
            shortStep.AddDays(29.0 * sign);
            const bool keepsPhase = PhaseIndex(shortStep) == PhaseIndex(before);
            ASSERT_EQ(days, keepsPhase ? 29.0 : 30.0) << Shown(before);
            ASSERT_EQ(after.Format("%H:%M:%S"), "06:30:00");
        }
    }
    EXPECT_EQ(PickerDay(*dlg).substr(0, 4), "1950");
}

// A key or a wheel turn that would leave the range does nothing; turning
// back after one that moved lands on the day it started from.
TEST_F(KeysAndWheel, AtTheRangeEndsOnlyWhatStaysInsideMovesAndRoundTripsComeBack)
{
    auto dlg = StartActive();
    const auto press = [&dlg](Qt::Key key) { return [&dlg, key] { QTest::keyClick(dlg.get(), key); }; };
    const auto turn = [&dlg](int delta) { return [&dlg, delta] { TurnWheel(Parts(*dlg).Image(), delta); }; };
    struct Row
    {
        const char *name;
        OleDate from;
        std::function<void()> out;
        std::function<void()> back;
    };
    const OleDate first = At(1900, 1, 1, 9, 0, 0);
    const OleDate last = At(9999, 1, 1, 17, 0, 0);
    const Row rows[] = {
        {"Left at the first day", first, press(Qt::Key_Left), press(Qt::Key_Right)},
        {"Right at the last day", last, press(Qt::Key_Right), press(Qt::Key_Left)},
        // The first day shares its phase slot with the second, where a lunation back would land.
        {"Page Up on the second day", At(1900, 1, 2, 9, 0, 0), press(Qt::Key_PageUp), press(Qt::Key_PageDown)},
        {"Page Down at the last day", last, press(Qt::Key_PageDown), press(Qt::Key_PageUp)},
        {"Page Up within a lunation of the first day", At(1900, 1, 19, 9, 0, 0), press(Qt::Key_PageUp),
         press(Qt::Key_PageDown)},
        {"Page Down within a lunation of the last day", At(9998, 12, 31, 17, 0, 0), press(Qt::Key_PageDown),
         press(Qt::Key_PageUp)},
        {"the wheel back at the first day", first, turn(120), turn(-120)},
        {"the wheel forward at the last day", last, turn(-120), turn(120)},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowDay(*dlg, row.from));
        PaintCounter paints(Parts(*dlg).Image());
        row.out();
        EXPECT_EQ(PickerDay(*dlg), Shown(row.from));
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), Shown(row.from));
        EXPECT_EQ(paints.paints, 0);
        // Inward and out again.
        row.back();
        EXPECT_NE(PickerDay(*dlg), Shown(row.from));
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), PickerDay(*dlg));
        row.out();
        EXPECT_EQ(PickerDay(*dlg), Shown(row.from));
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), Shown(row.from));
        EXPECT_EQ(FormatLabel(*dlg), row.from.Format("%d-%b-%Y"));
    }
}

TEST_F(KeysAndWheel, ThePickerKeepsItsOwnKeysWhileItHasTheFocus)
{
    auto dlg = StartActive();
    ASSERT_TRUE(ShowDay(*dlg, At(2015, 3, 10, 12, 0, 0)));
    dlg->RefreshFormatLabels();
    Parts(*dlg).Picker()->setFocus();
    ASSERT_TRUE(Parts(*dlg).Picker()->hasFocus());
    const std::string picture = Shown(Parts(*dlg).Image()->Date());
    // In the picker they move its cursor; none of them changes the day.
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Home}) {
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(PickerDay(*dlg), "2015-03-10 12:00:00");
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), picture);
    }
    // The picker steps its day field with Page Up, by its own rule.
    Parts(*dlg).Picker()->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
    EXPECT_EQ(PickerDay(*dlg), "2015-03-20 12:00:00");

    // Once the focus has left the picker, the keys are the window's again.
    Parts(*dlg).MenuButton()->setFocus();
    QTest::keyClick(dlg.get(), Qt::Key_Right);
    EXPECT_EQ(PickerDay(*dlg), "2015-03-21 12:00:00");
    EXPECT_EQ(FormatLabel(*dlg), "21-Mar-2015");
}

TEST_F(KeysAndWheel, TheWheelOverThePictureStepsADayPerNotch)
{
    auto dlg = StartActive();
    struct Row
    {
        const char *name;
        std::vector<int> turns;
        const char *shown;
    };
    const Row rows[] = {
        {"a notch towards the user goes forward", {-120}, "2015-03-11"},
        {"a notch away goes back", {120}, "2015-03-09"},
        {"three notches", {-120, -120, -120}, "2015-03-13"},
        {"two notches in one event", {240}, "2015-03-08"},
        {"parts of a notch wait for the whole", {-40, -40}, "2015-03-10"},
        {"and add up to it", {-40, -40, -40}, "2015-03-11"},
        {"a turn back drops what was left", {-60, 60, -60, -60}, "2015-03-11"},
        {"a horizontal wheel does nothing", {0}, "2015-03-10"},
        {"nor drops what was left", {-60, 0, -60}, "2015-03-11"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowDay(*dlg, At(2015, 3, 10, 12, 0, 0)));
        // A fresh notch from the start of each row.
        TurnWheel(Parts(*dlg).Image(), 120);
        TurnWheel(Parts(*dlg).Image(), -120);
        ASSERT_TRUE(ShowDay(*dlg, At(2015, 3, 10, 12, 0, 0)));
        for (const int turn : row.turns)
            TurnWheel(Parts(*dlg).Image(), turn);
        EXPECT_EQ(Parts(*dlg).PickerValue().Format("%Y-%m-%d"), row.shown);
        EXPECT_EQ(Parts(*dlg).Image()->Date().Format("%Y-%m-%d"), row.shown);
        EXPECT_EQ(FormatLabel(*dlg), Parts(*dlg).PickerValue().Format("%d-%b-%Y"));
    }
}

TEST_F(KeysAndWheel, TheViewKeyTogglesAsTheTriangleDoes)
{
    auto dlg = StartActive();
    const int full = dlg->height();
    QTest::keyClick(dlg.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_FALSE(Parts(*dlg).Settings().bFullView);
    EXPECT_EQ(dlg->height(), full - 30);
    EXPECT_EQ(Parts(*dlg).MenuAction(IDM_VIEW_MODE)->text(), "Full");
    QTest::keyClick(dlg.get(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(Parts(*dlg).Settings().bFullView);
    EXPECT_EQ(dlg->height(), full);
    EXPECT_EQ(Parts(*dlg).MenuAction(IDM_VIEW_MODE)->text(), "Compact");
}

} // namespace
