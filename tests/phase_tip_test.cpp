// SPDX-License-Identifier: MIT
// The picture's tooltip: the next four principal phases after the shown day,
// the sky's instant beside each.

#include "main_window_fixture.h"

#include "controls/simple_link.h"
#include "picture/moon_image.h"

#include <QAction>
#include <QDateTimeEdit>
#include <QTest>

#include <functional>

namespace {

// Parts gives the window's widgets; the tooltip sits on the image and is read as a std::string, so
// a failing EXPECT_EQ prints both texts in full.
std::string Tip(const CSelenarDlg &dlg)
{
    return Parts(dlg).Image()->toolTip().toStdString();
}

// Every expected sky time ends in CET because this fixture's zone is Berlin, which is on standard
// time in December and January.
class PhaseTip : public MainWindowTest
{
protected:
    // The sky part of each line is in local time.
    const TimeZone m_zone{"Europe/Berlin"};
};

TEST_F(PhaseTip, ListsTheNextFourPrincipalPhasesOneALine)
{
    auto dlg = Start();
    // From 14 December, Next shows 15 December: the first quarter is then 1 day ahead and the new
    // moon 23 days. The listed day and the sky's local date can differ by a day either way, as the
    // first and third lines show.
    ASSERT_TRUE(ShowDay(*dlg, At(2026, 12, 14, 21, 30, 0)));
    QTest::mouseClick(Parts(*dlg).LinkNext(), Qt::LeftButton);
    EXPECT_EQ(Tip(*dlg), "First Quarter: 16-Dec-2026, in 1 day (sky: 17-Dec-2026 06:43 CET)\n"
                         "Full Moon: 23-Dec-2026, in 8 days (sky: 24-Dec-2026 02:28 CET)\n"
                         "Last Quarter: 31-Dec-2026, in 16 days (sky: 30-Dec-2026 19:59 CET)\n"
                         "New Moon: 07-Jan-2027, in 23 days (sky: 07-Jan-2027 21:24 CET)");
}

TEST_F(PhaseTip, FollowsTheShownDayHoweverItChanges)
{
    auto dlg = Start();
    struct Row
    {
        const char *name;
        std::function<void()> act;
        const char *first;
    };
    // The rows run in order, each from the day the last one left. Next goes from 15 to 16
    // December, the first quarter's own day, so the tip starts at the full moon 7 days on. Prev
    // goes back to 15 December, a lunation goes to 13 January, and eight days more go to 21
    // January.
    const Row rows[] = {
        {"Next onto the first quarter looks past it", [&] { QTest::mouseClick(Parts(*dlg).LinkNext(), Qt::LeftButton); },
         "Full Moon: 23-Dec-2026, in 7 days (sky: 24-Dec-2026 02:28 CET)"},
        {"Prev", [&] { QTest::mouseClick(Parts(*dlg).LinkPrev(), Qt::LeftButton); },
         "First Quarter: 16-Dec-2026, in 1 day (sky: 17-Dec-2026 06:43 CET)"},
        {"a lunation", [&] { Parts(*dlg).Day()->StepLunation(true); },
         "First Quarter: 14-Jan-2027, in 1 day (sky: 15-Jan-2027 21:34 CET)"},
        {"the picker", [&] { Parts(*dlg).Picker()->setDateTime(Parts(*dlg).Picker()->dateTime().addDays(8)); },
         "Full Moon: 22-Jan-2027, in 1 day (sky: 22-Jan-2027 13:17 CET)"},
    };
    ASSERT_TRUE(ShowDay(*dlg, At(2026, 12, 15, 12, 0, 0)));
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        // Only the first line is compared; a one-line tip gives npos from find, and substr then
        // keeps the whole text.
        EXPECT_EQ(Tip(*dlg).substr(0, Tip(*dlg).find('\n')), row.first);
    }
}

TEST_F(PhaseTip, WritesTheDaysInTheChosenFormatWithoutRepaintingThePicture)
{
    auto dlg = Start();
    ASSERT_TRUE(ShowDay(*dlg, At(2026, 12, 14, 12, 0, 0)));
    QTest::mouseClick(Parts(*dlg).LinkNext(), Qt::LeftButton);
    // Counting starts after the day is shown, so only repaints caused by the format changes are
    // counted.
    PaintCounter paints(Parts(*dlg).Image());
    struct Row
    {
        int index;
        const char *first;
    };
    const Row rows[] = {
        {0, "First Quarter: 16/12/2026, in 1 day (sky: 17/12/2026 06:43 CET)"},
        {3, "First Quarter: 16.Dec.2026, in 1 day (sky: 17.Dec.2026 06:43 CET)"},
        {5, "First Quarter: 16-Dec-2026, in 1 day (sky: 17-Dec-2026 06:43 CET)"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.index);
        Parts(*dlg).MenuAction(IDM_FORMAT_FIRST + row.index)->trigger();
        EXPECT_EQ(Tip(*dlg).substr(0, Tip(*dlg).find('\n')), row.first);
    }
    // Waiting zero milliseconds runs the queued events, so any repaint the menu actions scheduled
    // is counted before the check.
    QTest::qWait(0);
    EXPECT_EQ(paints.paints, 0);
}

} // namespace
