// SPDX-License-Identifier: MIT
// Changing the shown day: Prev, Next, Today, the picker and a double click on the picture.

#include "main_window_fixture.h"

#include "controls/simple_link.h"
#include "lunar/moon_texts.h"
#include "picture/moon_image.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QTest>

namespace {

OleDate At(int y, int m, int d, int h, int mi, int s)
{
    return OleDate::FromFields(y, m, d, h, mi, s);
}

std::string Shown(const OleDate &date)
{
    return date.Format("%Y-%m-%d %H:%M:%S");
}

std::string PickerDay(const CSelenarDlg &dlg)
{
    return Shown(dlg.ReadPicker());
}

// The "Time Format" item of the default format, which follows the picker.
std::string FormatLabel(const CSelenarDlg &dlg)
{
    return dlg.MenuAction(IDM_FORMAT_FIRST + 5)->text().toStdString();
}

using DateNavigation = MainWindowTest;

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
        ASSERT_TRUE(dlg->WritePicker(row.from));
        PaintCounter paints(dlg->Image());
        QTest::mouseClick(row.forward ? dlg->LinkNext() : dlg->LinkPrev(), Qt::LeftButton);
        EXPECT_EQ(PickerDay(*dlg), row.shown);
        EXPECT_EQ(Shown(dlg->Image()->Date()), row.shown);
        EXPECT_EQ(FormatLabel(*dlg), row.label);
        EXPECT_EQ(paints.paints, 1);
    }
}

TEST_F(DateNavigation, ADoubleClickStepsTwoDays)
{
    auto dlg = Start();
    ASSERT_TRUE(dlg->WritePicker(At(2015, 3, 10, 12, 0, 0)));
    DoubleClick(dlg->LinkNext());
    EXPECT_EQ(PickerDay(*dlg), "2015-03-12 12:00:00");
    EXPECT_EQ(Shown(dlg->Image()->Date()), "2015-03-12 12:00:00");
    DoubleClick(dlg->LinkPrev());
    EXPECT_EQ(PickerDay(*dlg), "2015-03-10 12:00:00");
}

TEST_F(DateNavigation, AtTheRangeLimitsThePictureShowsTheStepAndThePickerStays)
{
    auto dlg = Start();
    struct Row
    {
        const char *name;
        OleDate limit;
        CSimpleLink *link;
        const char *picture;
        const char *label;
    };
    const Row rows[] = {
        {"Prev at the minimum", At(1900, 1, 1, 12, 59, 59), dlg->LinkPrev(), "1899-12-31 12:59:59",
         "01-Jan-1900"},
        {"Next at the maximum", At(9999, 1, 1, 12, 59, 59), dlg->LinkNext(), "9999-01-02 12:59:59",
         "01-Jan-9999"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(dlg->WritePicker(row.limit));
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(row.link, Qt::LeftButton);
            EXPECT_EQ(PickerDay(*dlg), Shown(row.limit));
            // Every step starts from the picker, so a second one shows the same day.
            EXPECT_EQ(Shown(dlg->Image()->Date()), row.picture);
            EXPECT_EQ(FormatLabel(*dlg), row.label);
        }
    }
}

TEST_F(DateNavigation, ThePickerRefusesWhatLiesOutsideItsRange)
{
    auto dlg = Start();
    ASSERT_TRUE(dlg->WritePicker(At(2015, 3, 10, 12, 0, 0)));
    EXPECT_FALSE(dlg->WritePicker(At(1900, 1, 1, 12, 59, 58)));
    EXPECT_FALSE(dlg->WritePicker(At(9999, 1, 1, 13, 0, 0)));
    EXPECT_FALSE(dlg->WritePicker(OleDate{1.0, OleDateStatus::Invalid}));
    EXPECT_FALSE(dlg->WritePicker(OleDate{0.0, OleDateStatus::Null}));
    EXPECT_EQ(PickerDay(*dlg), "2015-03-10 12:00:00");
}

TEST_F(DateNavigation, TodayAfterSeveralStepsShowsNow)
{
    auto dlg = Start();
    for (int step = 0; step < 5; ++step)
        QTest::mouseClick(dlg->LinkPrev(), Qt::LeftButton);
    ASSERT_NE(FormatLabel(*dlg), OleDate::Now().Format("%d-%b-%Y"));

    QTest::mouseClick(dlg->LinkToday(), Qt::LeftButton);
    const OleDate now = OleDate::Now();
    // Picker and picture hold the same moment, within a second or two of the clock.
    EXPECT_EQ(PickerDay(*dlg), Shown(dlg->Image()->Date()));
    EXPECT_LE(std::abs(dlg->ReadPicker().value - now.value), 2.0 / 86400);
    EXPECT_EQ(FormatLabel(*dlg), now.Format("%d-%b-%Y"));
}

TEST_F(DateNavigation, ADoubleClickOnThePictureGoesToToday)
{
    auto dlg = Start();
    ASSERT_TRUE(dlg->WritePicker(At(2015, 3, 10, 12, 0, 0)));
    dlg->Image()->SetDate(At(2015, 3, 10, 12, 0, 0));
    PaintCounter paints(dlg->Image());
    DoubleClick(dlg->Image(), QPoint(60, 60));
    const OleDate now = OleDate::Now();
    EXPECT_EQ(dlg->Image()->Date().Format("%Y-%m-%d"), now.Format("%Y-%m-%d"));
    EXPECT_EQ(dlg->ReadPicker().Format("%Y-%m-%d"), now.Format("%Y-%m-%d"));
    EXPECT_GE(paints.paints, 1);

    // Also when today is already shown, it paints again.
    const int before = paints.paints;
    DoubleClick(dlg->Image(), QPoint(60, 60));
    EXPECT_GT(paints.paints, before);
}

TEST_F(DateNavigation, AUserChangeOfThePickerRepaintsAndRelabels)
{
    auto dlg = Start();
    ASSERT_TRUE(dlg->WritePicker(At(2015, 3, 10, 12, 0, 0)));
    dlg->RefreshFormatLabels();
    PaintCounter paints(dlg->Image());
    dlg->Picker()->setFocus();
    dlg->Picker()->setCurrentSection(QDateTimeEdit::DaySection);
    QTest::keyClick(dlg->Picker(), Qt::Key_Up);
    EXPECT_EQ(PickerDay(*dlg), "2015-03-11 12:00:00");
    EXPECT_EQ(Shown(dlg->Image()->Date()), "2015-03-11 12:00:00");
    EXPECT_EQ(FormatLabel(*dlg), "11-Mar-2015");
    EXPECT_EQ(paints.paints, 1);
}

TEST_F(DateNavigation, WritingThePickerDoesNotCountAsAUserChange)
{
    auto dlg = Start();
    const OleDate before = dlg->Image()->Date();
    ASSERT_TRUE(dlg->WritePicker(At(2015, 3, 10, 12, 0, 0)));
    EXPECT_EQ(dlg->Image()->Date().value, before.value);
}

} // namespace
