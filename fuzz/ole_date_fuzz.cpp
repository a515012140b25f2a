// SPDX-License-Identifier: MIT
// Any double as a date, NaN, infinities and values far past any calendar
// included: the conversions to calendar fields and back, the serial day, the
// texts and the Moon's age keep to their ranges and never reach undefined
// behaviour.

#include "fuzz_support.h"

#include "dates/date_formats.h"
#include "mean_month/moon.h"
#include "mean_month/moon_texts.h"
#include "dates/ole_date.h"
#include "almanac/coming_phases.h"
#include "basics/phase_names.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace {

// Bytes whose remainder by 4 is 0 or 1 give Valid, 2 gives Invalid and 3 gives Null, so half the
// inputs are Valid.
OleDateStatus StatusFrom(std::uint8_t byte)
{
    // Mostly valid dates: those are the ones with something to convert.
    switch (byte % 4) {
    case 2: return OleDateStatus::Invalid;
    case 3: return OleDateStatus::Null;
    default: return OleDateStatus::Valid;
    }
}

// The derived day of week and day of year are compared too, so a round trip must reproduce them as
// well.
bool SameFields(const OleDateFields &a, const OleDateFields &b)
{
    return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour &&
           a.minute == b.minute && a.second == b.second && a.dayOfWeek == b.dayOfWeek &&
           a.dayOfYear == b.dayOfYear;
}

void CheckFields(const OleDate &date)
{
    OleDateFields fields;
    long long serial = 0;
    // When ToFields fails, every other accessor must agree: no serial day, -1 for the year, month
    // and day, and "" for a Null date or "Invalid DateTime" for any other one, including a Valid
    // status whose value has no fields.
    if (!date.ToFields(fields)) {
        FUZZ_REQUIRE(!date.SerialDay(serial));
        FUZZ_REQUIRE(date.GetYear() == -1 && date.GetMonth() == -1 && date.GetDay() == -1);
        FUZZ_REQUIRE(date.Format("%Y") == (date.status == OleDateStatus::Null ? "" : "Invalid DateTime"));
        return;
    }
    FUZZ_REQUIRE(date.status == OleDateStatus::Valid);
    FUZZ_REQUIRE(fields.year >= OLE_FIRST_YEAR && fields.year <= OLE_LAST_YEAR);
    FUZZ_REQUIRE(fields.month >= 1 && fields.month <= 12);
    FUZZ_REQUIRE(fields.day >= 1 && fields.day <= 31);
    FUZZ_REQUIRE(fields.hour >= 0 && fields.hour <= 23);
    FUZZ_REQUIRE(fields.minute >= 0 && fields.minute <= 59);
    FUZZ_REQUIRE(fields.second >= 0 && fields.second <= 59);
    FUZZ_REQUIRE(fields.dayOfWeek >= 0 && fields.dayOfWeek <= 6);
    FUZZ_REQUIRE(fields.dayOfYear >= 1 && fields.dayOfYear <= 366);
    FUZZ_REQUIRE(date.SerialDay(serial));
    FUZZ_REQUIRE(date.GetYear() == fields.year);

    // The fields name a date that gives the same fields again.
    const OleDate back = OleDate::FromFields(fields.year, fields.month, fields.day, fields.hour,
                                             fields.minute, fields.second);
    OleDateFields again;
    // A date built back from the fields must be Valid, give the same fields and fall on the same
    // serial day.
    FUZZ_REQUIRE(back.status == OleDateStatus::Valid);
    FUZZ_REQUIRE(back.ToFields(again) && SameFields(fields, again));
    long long backSerial = 0;
    FUZZ_REQUIRE(back.SerialDay(backSerial) && backSerial == serial);
}

// Fields that are not a date must give an Invalid one, never a different date.
void CheckFromFields(int year, int month, int day, int hour, int minute, int second)
{
    const OleDate date = OleDate::FromFields(year, month, day, hour, minute, second);
    // Most sets of six raw ints are not a date, and an invalid result is accepted as it stands;
    // only a Valid one is checked against the fields it came from.
    if (date.status != OleDateStatus::Valid)
        return;
    OleDateFields fields;
    FUZZ_REQUIRE(date.ToFields(fields));
    FUZZ_REQUIRE(fields.year == year && fields.month == month && fields.day == day &&
                 fields.hour == hour && fields.minute == minute && fields.second == second);
}

void CheckMoon(const OleDate &date, const OleDate &now, int dateFormat)
{
    const double age = MoonAge(date);
    // The age is held to [0, SYNODIC_MONTH) only for a finite value; NaN and infinities may give
    // any age.
    if (std::isfinite(date.value))
        FUZZ_REQUIRE(age >= 0.0 && age < SYNODIC_MONTH);

    const int index = PhaseIndex(date);
    FUZZ_REQUIRE(index >= -1 && index < PHASE_COUNT);
    long long serial = 0;
    // A date without a serial day must have no phase, and PhaseName is empty just for that index.
    if (!date.SerialDay(serial))
        FUZZ_REQUIRE(index == -1);
    FUZZ_REQUIRE(PhaseName(index).empty() == (index == -1));

    const std::vector<PhaseDay> phases = NextPrincipalPhases(date);
    FUZZ_REQUIRE(phases.size() <= PRINCIPAL_PHASE_COUNT);
    for (const PhaseDay &phase : phases)
        FUZZ_REQUIRE(phase.index == NEW_MOON || phase.index == FIRST_QUARTER || phase.index == FULL_MOON ||
                     phase.index == LAST_QUARTER);
    FUZZ_REQUIRE(NextPhaseLines(date, dateFormat).size() == phases.size());

    // These results are not checked; the calls run so that the sanitizers watch them.
    static_cast<void>(AgeText(date));
    static_cast<void>(IlluminationText(date));
    static_cast<void>(DayLabelText(date, now));
    static_cast<void>(PictureLines(date, now));
    // Any int, negative or far out of range, must still give a non-empty pattern.
    FUZZ_REQUIRE(!DateFormatPattern(dateFormat, true).empty());
    FUZZ_REQUIRE(!DateFormatPattern(dateFormat, false).empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    // Values are taken in this order; a short input leaves the rest zero, so an empty input gives
    // a Valid date of 0.0 and zero fields.
    const OleDate date{input.Take<double>(), StatusFrom(input.Take<std::uint8_t>())};
    const OleDate now{input.Take<double>(), StatusFrom(input.Take<std::uint8_t>())};
    const int dateFormat = input.Take<int>();
    const double days = input.Take<double>();
    const auto seconds = input.Take<std::time_t>();
    int fields[6];
    for (int &field : fields)
        field = input.Take<int>();

    CheckFields(date);
    CheckFromFields(fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]);
    CheckMoon(date, now, dateFormat);
    CheckFields(OleDate::FromTime(seconds));

    // Spans saturate in whole hours instead of overflowing.
    FUZZ_REQUIRE(std::isfinite(DaysBetween(date, now)));
    static_cast<void>(WholeHours(days));
    OleDate moved = date;
    moved.AddDays(days);
    // Each moved date need only pass CheckFields; after the step back it is not required to equal
    // the first date.
    CheckFields(moved);
    moved.SubtractDays(days);
    CheckFields(moved);
    // The result is discarded; only the round trip through the conversions is exercised.
    static_cast<void>(FromContinuousDays(ContinuousDays(date.value)));
    return 0;
}
