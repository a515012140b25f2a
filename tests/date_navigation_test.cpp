// SPDX-License-Identifier: MIT
// Changing the shown day: Prev, Next, Today, the picker and a double click on the picture.

#include "main_window_fixture.h"

#include "controls/simple_link.h"
#include "mean_month/moon_texts.h"
#include "picture/moon_image.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QTest>

namespace {

using DateNavigation = MainWindowTest;

// Each row shows a day, clicks Next or Prev once, and expects picker, picture and label to agree
// on the neighbouring calendar day at the same time of day. For example, 2015-02-28 23:00:00
// forward gives 2015-03-01, because 2015 has no 29 February.
TEST_F(DateNavigation, NextAndPrevStepOneDayKeepingTheTimeOfDay)
{
    auto dlg = Start();
    struct Row
    {
        const char *name;
        OleDate from;
        bool forward;
        const char *shown;
        const char *label;
    };
    const Row rows[] = {
        {"into a leap day", At(2016, 2, 28, 15, 42, 7), true, "2016-02-29 15:42:07", "29-Feb-2016"},
        {"over the end of a common February", At(2015, 2, 28, 23, 0, 0), true, "2015-03-01 23:00:00",
         "01-Mar-2015"},
        {"over New Year", At(2014, 12, 31, 8, 5, 0), true, "2015-01-01 08:05:00", "01-Jan-2015"},
        {"back over New Year", At(2015, 1, 1, 0, 0, 1), false, "2014-12-31 00:00:01", "31-Dec-2014"},
        {"back out of a leap day", At(2016, 3, 1, 12, 0, 0), false, "2016-02-29 12:00:00", "29-Feb-2016"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowDay(*dlg, row.from));
        // The counter is created after ShowDay, so only the paints caused by the click are
        // counted.
        PaintCounter paints(Parts(*dlg).Image());
        QTest::mouseClick(row.forward ? Parts(*dlg).LinkNext() : Parts(*dlg).LinkPrev(), Qt::LeftButton);
        EXPECT_EQ(PickerDay(*dlg), row.shown);
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), row.shown);
        EXPECT_EQ(FormatLabel(*dlg), row.label);
        // Exactly one paint: the step redraws the picture once and no more.
        EXPECT_EQ(paints.paints, 1);
    }
}

// A double click counts as two steps: from 10 March it reaches 12 March, and a double click on
// Prev brings it back to 10 March.
TEST_F(DateNavigation, ADoubleClickStepsTwoDays)
{
    auto dlg = Start();
    ASSERT_TRUE(ShowDay(*dlg, At(2015, 3, 10, 12, 0, 0)));
    DoubleClick(Parts(*dlg).LinkNext());
    EXPECT_EQ(PickerDay(*dlg), "2015-03-12 12:00:00");
    EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), "2015-03-12 12:00:00");
    DoubleClick(Parts(*dlg).LinkPrev());
    EXPECT_EQ(PickerDay(*dlg), "2015-03-10 12:00:00");
}

// The picture and the picker show one day: a step that would leave the range
// does nothing, so coming back lands where the user started.
TEST_F(DateNavigation, AtTheRangeEndsAStepOutwardDoesNothingAndRoundTripsComeBack)
{
    auto dlg = Start();
    // agree checks all three views at once: picker text, picture date, and the label in
    // day-month-year form.
    const auto agree = [&dlg](const OleDate &expected) {
        EXPECT_EQ(PickerDay(*dlg), Shown(expected));
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), Shown(expected));
        EXPECT_EQ(FormatLabel(*dlg), expected.Format("%d-%b-%Y"));
    };
    // The end moments sit at 12:59:59; the rows below step outward from exactly those moments.
    const OleDate first = At(1900, 1, 1, 12, 59, 59);
    const OleDate last = At(9999, 1, 1, 12, 59, 59);
    struct Row
    {
        const char *name;
        OleDate end;
        CSimpleLink *outward;
        CSimpleLink *inward;
    };
    const Row rows[] = {
        {"Prev at the first day", first, Parts(*dlg).LinkPrev(), Parts(*dlg).LinkNext()},
        {"Next at the last day", last, Parts(*dlg).LinkNext(), Parts(*dlg).LinkPrev()},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowDay(*dlg, row.end));
        PaintCounter paints(Parts(*dlg).Image());
        // A second outward click checks that a refused step leaves nothing pending for a later
        // click to act on.
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(row.outward, Qt::LeftButton);
            agree(row.end);
        }
        // Zero paints: a refused step does not redraw the picture.
        EXPECT_EQ(paints.paints, 0);
        // In and out again lands on the end day, not a day beside it.
        QTest::mouseClick(row.inward, Qt::LeftButton);
        QTest::mouseClick(row.outward, Qt::LeftButton);
        agree(row.end);
        // Two days in and two days out must also land exactly on the end day.
        DoubleClick(row.inward);
        DoubleClick(row.outward);
        agree(row.end);
    }
}

// The picker carries the time of day of the start, morning or afternoon alike.
TEST_F(DateNavigation, PrevAndNextReachBothEndDaysWhateverTheTimeOfDay)
{
    // The range ends are held at 12:59:59, yet a step onto an end day keeps the start's time. For
    // example, 1900-01-02 08:15 minus one day is 1900-01-01 08:15, which is earlier than 12:59:59
    // on the first day but must still be reached. The bound is therefore the day, not the moment.
    auto dlg = Start();
    struct Row
    {
        const char *name;
        OleDate from;
        CSimpleLink *link;
        const char *endDay;
    };
    const Row rows[] = {
        {"Prev in the morning", At(1900, 1, 2, 8, 15, 0), Parts(*dlg).LinkPrev(), "1900-01-01 08:15:00"},
        {"Prev in the afternoon", At(1900, 1, 2, 16, 30, 0), Parts(*dlg).LinkPrev(), "1900-01-01 16:30:00"},
        {"Next in the morning", At(9998, 12, 31, 8, 15, 0), Parts(*dlg).LinkNext(), "9999-01-01 08:15:00"},
        {"Next in the afternoon", At(9998, 12, 31, 16, 30, 0), Parts(*dlg).LinkNext(), "9999-01-01 16:30:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowDay(*dlg, row.from));
        QTest::mouseClick(row.link, Qt::LeftButton);
        EXPECT_EQ(PickerDay(*dlg), row.endDay);
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), row.endDay);
        // One step further nothing moves, the picture no more than the picker.
        QTest::mouseClick(row.link, Qt::LeftButton);
        EXPECT_EQ(PickerDay(*dlg), row.endDay);
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), row.endDay);
    }
}

TEST_F(DateNavigation, ThePickerArrowsReachBothEndDaysAndGoNoFurther)
{
    auto dlg = Start();
    QDateTimeEdit *picker = Parts(*dlg).Picker();
    struct Row
    {
        const char *name;
        OleDate from;
        QDateTimeEdit::Section section;
        Qt::Key key;
        const char *reached;
    };
    const Row rows[] = {
        {"down to the first day in the morning", At(1900, 1, 2, 8, 15, 0), QDateTimeEdit::DaySection,
         Qt::Key_Down, "1900-01-01 08:15:00"},
        {"down to the first day in the afternoon", At(1900, 1, 2, 16, 30, 0), QDateTimeEdit::DaySection,
         Qt::Key_Down, "1900-01-01 16:30:00"},
        {"a year down onto the first day in the morning", At(1901, 1, 1, 8, 15, 0),
         QDateTimeEdit::YearSection, Qt::Key_Down, "1900-01-01 08:15:00"},
        {"a year down onto the first day in the afternoon", At(1901, 1, 1, 16, 30, 0),
         QDateTimeEdit::YearSection, Qt::Key_Down, "1900-01-01 16:30:00"},
        // The day and month arrows do not carry into the next year, so the
        // last day, 1 January, is reached by the year.
        {"a year up onto the last day in the morning", At(9998, 1, 1, 8, 15, 0), QDateTimeEdit::YearSection,
         Qt::Key_Up, "9999-01-01 08:15:00"},
        {"a year up onto the last day in the afternoon", At(9998, 1, 1, 16, 30, 0),
         QDateTimeEdit::YearSection, Qt::Key_Up, "9999-01-01 16:30:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowDay(*dlg, row.from));
        // Focus and a current section let the arrow key step that field of the picker.
        picker->setFocus();
        picker->setCurrentSection(row.section);
        QTest::keyClick(picker, row.key);
        EXPECT_EQ(PickerDay(*dlg), row.reached);
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), row.reached);
    }
}

// Each row sits on or near an end, and the arrow would leave the range. For example, 9998-06-15
// one year up is 9999-06-15, which lies past the last day, 9999-01-01. The picker must keep its
// moment unchanged.
TEST_F(DateNavigation, ThePickerArrowsRefuseWhatLiesBeyondTheEndDays)
{
    auto dlg = Start();
    QDateTimeEdit *picker = Parts(*dlg).Picker();
    struct Row
    {
        const char *name;
        OleDate at;
        QDateTimeEdit::Section section;
        Qt::Key key;
    };
    const Row rows[] = {
        {"a year before the first year", At(1900, 6, 15, 8, 15, 0), QDateTimeEdit::YearSection, Qt::Key_Down},
        {"a year after the last day", At(9998, 6, 15, 16, 30, 0), QDateTimeEdit::YearSection, Qt::Key_Up},
        {"a month after the last day", At(9999, 1, 1, 8, 15, 0), QDateTimeEdit::MonthSection, Qt::Key_Up},
        {"a day after the last day", At(9999, 1, 1, 16, 30, 0), QDateTimeEdit::DaySection, Qt::Key_Up},
        {"a day before the first day", At(1900, 1, 1, 8, 15, 0), QDateTimeEdit::DaySection, Qt::Key_Down},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(ShowDay(*dlg, row.at));
        picker->setFocus();
        picker->setCurrentSection(row.section);
        QTest::keyClick(picker, row.key);
        // Only the picker is checked here; the picture's agreement at the ends is covered by the
        // tests above.
        EXPECT_EQ(PickerDay(*dlg), Shown(row.at));
    }
}

TEST_F(DateNavigation, TodayAfterSeveralStepsShowsNow)
{
    auto dlg = Start();
    // Five Prev steps move away from today, so the click on Today below has something to change.
    for (int step = 0; step < 5; ++step)
        QTest::mouseClick(Parts(*dlg).LinkPrev(), Qt::LeftButton);
    // Guards the premise: if the label already read today, the test would pass without Today doing
    // anything.
    ASSERT_NE(FormatLabel(*dlg), OleDate::Now().Format("%d-%b-%Y"));

    QTest::mouseClick(Parts(*dlg).LinkToday(), Qt::LeftButton);
    // now is read after the click, so the picker's value can only trail it by the time the click
    // took.
    const OleDate now = OleDate::Now();
    // Picker and picture hold the same moment, within a second or two of the clock.
    EXPECT_EQ(PickerDay(*dlg), Shown(Parts(*dlg).Image()->Date()));
    // The value counts days, so 2.0 / 86400 is two seconds.
    EXPECT_LE(std::abs(Parts(*dlg).PickerValue().value - now.value), 2.0 / 86400);
    EXPECT_EQ(FormatLabel(*dlg), now.Format("%d-%b-%Y"));
}

TEST_F(DateNavigation, ADoubleClickOnThePictureGoesToToday)
{
    auto dlg = Start();
    ASSERT_TRUE(ShowDay(*dlg, At(2015, 3, 10, 12, 0, 0)));
    // The picture is set as well, so that picture and picker start on the same moment before the
    // double click.
    Parts(*dlg).Image()->SetDate(At(2015, 3, 10, 12, 0, 0));
    PaintCounter paints(Parts(*dlg).Image());
    // The point (60, 60) is used as a spot inside the picture.
    DoubleClick(Parts(*dlg).Image(), QPoint(60, 60));
    const OleDate now = OleDate::Now();
    // Only the date is compared, because the clock moves between the click and this reading.
    EXPECT_EQ(Parts(*dlg).Image()->Date().Format("%Y-%m-%d"), now.Format("%Y-%m-%d"));
    EXPECT_EQ(Parts(*dlg).PickerValue().Format("%Y-%m-%d"), now.Format("%Y-%m-%d"));
    EXPECT_GE(paints.paints, 1);

    // Also when today is already shown, it paints again.
    const int before = paints.paints;
    DoubleClick(Parts(*dlg).Image(), QPoint(60, 60));
    // A second double click on a day that is already today must still add a paint.
    EXPECT_GT(paints.paints, before);
}

TEST_F(DateNavigation, AUserChangeOfThePickerRepaintsAndRelabels)
{
    auto dlg = Start();
    ASSERT_TRUE(ShowDay(*dlg, At(2015, 3, 10, 12, 0, 0)));
    dlg->RefreshFormatLabels();
    PaintCounter paints(Parts(*dlg).Image());
    Parts(*dlg).Picker()->setFocus();
    Parts(*dlg).Picker()->setCurrentSection(QDateTimeEdit::DaySection);
    // The up arrow on the day section is a user change: it moves to 11 March, relabels, and
    // repaints once.
    QTest::keyClick(Parts(*dlg).Picker(), Qt::Key_Up);
    EXPECT_EQ(PickerDay(*dlg), "2015-03-11 12:00:00");
    EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), "2015-03-11 12:00:00");
    EXPECT_EQ(FormatLabel(*dlg), "11-Mar-2015");
    EXPECT_EQ(paints.paints, 1);
}

// Each digit typed changes the shown day, which the picker then shows again:
// that must not stop the typing half way.
TEST_F(DateNavigation, TypingADayIntoThePickerGoesOnAfterEachDigit)
{
    auto dlg = Start();
    ASSERT_TRUE(ShowDay(*dlg, At(2015, 3, 10, 12, 0, 0)));
    dlg->activateWindow();
    // Waiting for the window to become active lets the typed keys reach the focused picker.
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    QDateTimeEdit *picker = Parts(*dlg).Picker();
    picker->setFocus();
    // Selecting the day section makes the typed digits replace the day, 10, rather than add to it.
    picker->setSelectedSection(QDateTimeEdit::DaySection);
    // The first digit gives day 2, which is shown and written back to the picker; the second must
    // still extend that to 25 instead of starting a new day.
    QTest::keyClicks(picker, QStringLiteral("25"));
    EXPECT_EQ(PickerDay(*dlg), "2015-03-25 12:00:00");
    EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), "2015-03-25 12:00:00");
    EXPECT_EQ(FormatLabel(*dlg), "25-Mar-2015");
}

} // namespace
