// SPDX-License-Identifier: MIT
// The date picker: its range of whole days, writing without telling, English
// month names in any locale, and what a screen reader finds.

#include "window/accessibility.h"
#include "window/date_picker.h"

#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLocale>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

OleDate At(int year, int month, int day, int hour, int minute, int second)
{
    return OleDate::FromFields(year, month, day, hour, minute, second);
}

std::string Shown(const OleDate &date)
{
    return date.Format("%Y-%m-%d %H:%M:%S");
}

QString Pattern(int index)
{
    return QString::fromStdString(DateFormatPattern(index, true));
}

// A picker over the window's range, in the window's usual format.
class DatePicker : public ::testing::Test
{
protected:
    // Before the picker exists, as the window does it.
    static void SetUpTestSuite() { InstallAccessibility(); }

    void SetUp() override
    {
        m_picker.SetRange(At(1900, 1, 1, 12, 59, 59), At(9999, 1, 1, 12, 59, 59));
        m_picker.setDisplayFormat(Pattern(5));
    }

    CDatePicker m_picker;
};

TEST_F(DatePicker, TakesAnyTimeOnTheEndDaysOfItsRangeAndRefusesTheDaysBeyond)
{
    struct Row
    {
        const char *name;
        OleDate date;
        bool accepted;
    };
    const Row rows[] = {
        {"the first day's first second", At(1900, 1, 1, 0, 0, 0), true},
        {"the last day's last second", At(9999, 1, 1, 23, 59, 59), true},
        {"the second before the first day", At(1899, 12, 31, 23, 59, 59), false},
        {"the second after the last day", At(9999, 1, 2, 0, 0, 0), false},
        {"an invalid date", OleDate{1.0, OleDateStatus::Invalid}, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(m_picker.SetValue(At(2015, 3, 10, 12, 0, 0)));
        EXPECT_EQ(m_picker.SetValue(row.date), row.accepted);
        EXPECT_EQ(Shown(m_picker.Value()), row.accepted ? Shown(row.date) : "2015-03-10 12:00:00");
    }
}

TEST_F(DatePicker, WritingIsNotAUserChangeAndAPatternKeepsTheTimeOfDay)
{
    QSignalSpy changes(&m_picker, &QDateTimeEdit::dateTimeChanged);
    ASSERT_TRUE(m_picker.SetValue(At(2015, 3, 10, 16, 45, 30)));
    m_picker.SetPattern(Pattern(2));
    EXPECT_EQ(m_picker.text(), "10.03.2015");
    EXPECT_EQ(Shown(m_picker.Value()), "2015-03-10 16:45:30");
    EXPECT_EQ(changes.count(), 0);
    // The user's own change is told.
    m_picker.stepBy(1);
    EXPECT_EQ(changes.count(), 1);
}

// Whatever the user's locale, the months read as the menu and the picture write them.
TEST(DatePickerLocale, WritesEnglishMonthNamesInAGermanLocale)
{
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_EQ(QLocale().monthName(12, QLocale::ShortFormat), "Dez.");
    {
        CDatePicker picker;
        picker.setDisplayFormat(Pattern(5));
        ASSERT_TRUE(picker.SetValue(At(2026, 12, 17, 10, 0, 0)));
        EXPECT_EQ(picker.text(), "17-Dec-2026");
        picker.SetPattern(Pattern(1));
        EXPECT_EQ(picker.text(), "17/Dec/2026");
        EXPECT_EQ(Shown(picker.Value()), "2026-12-17 10:00:00");
    }
    QLocale::setDefault(saved);
}

TEST_F(DatePicker, AScreenReaderFindsASpinBoxNamedDateThatReadsItsDay)
{
    ASSERT_TRUE(m_picker.SetValue(At(2026, 12, 17, 10, 0, 0)));
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(&m_picker);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::SpinBox);
    EXPECT_EQ(iface->text(QAccessible::Name), "Date");
    EXPECT_EQ(iface->text(QAccessible::Value), "17-Dec-2026");
    // No number stands in for the day.
    EXPECT_EQ(iface->valueInterface(), nullptr);

    // Its arrows, as a screen reader works them, step the field of the cursor.
    m_picker.setCurrentSection(QDateTimeEdit::DaySection);
    QAccessibleActionInterface *actions = iface->actionInterface();
    ASSERT_NE(actions, nullptr);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(iface->text(QAccessible::Value), "18-Dec-2026");
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(iface->text(QAccessible::Value), "17-Dec-2026");
}

} // namespace
