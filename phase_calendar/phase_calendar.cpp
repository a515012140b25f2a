// SPDX-License-Identifier: MIT
// The calendar file is written by libical, which knows the format's escaping
// and line folding.

#include "phase_calendar/phase_calendar.h"

#include "res/app_info.h"

#include <libical/ical.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace {

// Dates and times are written with four-digit years, so only years 1 to 9999 are accepted.
constexpr int FIRST_YEAR = 1;
constexpr int LAST_YEAR = 9999;

struct ComponentFree
{
    // Frees the whole calendar, together with the events added to it, on every return after the
    // component is made.
    void operator()(icalcomponent *component) const { icalcomponent_free(component); }
};
using Component = std::unique_ptr<icalcomponent, ComponentFree>;

icaltimetype UtcTime(std::int64_t seconds)
{
    // The zero asks for a date-time, not an all-day date, and the UTC zone makes libical write it
    // in UTC.
    return icaltime_from_timet_with_zone(static_cast<time_t>(seconds), 0, icaltimezone_get_utc_timezone());
}

// The years the file's date-times can be written in: four digits.
bool Writable(std::int64_t seconds)
{
    using namespace std::chrono;
    constexpr std::int64_t LIMIT = 1'000'000'000'000; // some 30,000 years, far from overflow below
    // Values past LIMIT are turned away before the calendar conversion below ever sees them.
    if (seconds < -LIMIT || seconds > LIMIT)
        return false;
    // floor, not truncation: -1 second falls on 1969-12-31 and gives year 1969, where truncation
    // would give 1970-01-01.
    const year y = year_month_day{floor<days>(sys_seconds{std::chrono::seconds{seconds}})}.year();
    return y >= year{FIRST_YEAR} && y <= year{LAST_YEAR};
}

std::string ProductId()
{
    return std::string("-//") + SELENAR_APP_NAME + "//" + SELENAR_APP_NAME + ' ' + SELENAR_VERSION + "//EN";
}

} // namespace

std::string CalendarText(const std::vector<CalendarEvent> &events, std::int64_t stamp)
{
    // Everything is checked before anything is built, so one event out of range empties the whole
    // text instead of dropping that one event. An empty list with a writable stamp gives a
    // calendar with no VEVENT.
    if (!Writable(stamp))
        return {};
    for (const CalendarEvent &event : events) {
        if (!Writable(event.start) || (event.end && !Writable(*event.end)))
            return {};
    }
    const Component calendar(icalcomponent_new_vcalendar());
    icalcomponent_add_property(calendar.get(), icalproperty_new_version("2.0"));
    icalcomponent_add_property(calendar.get(), icalproperty_new_prodid(ProductId().c_str()));
    icalcomponent_add_property(calendar.get(), icalproperty_new_calscale("GREGORIAN"));
    const icaltimetype stamped = UtcTime(stamp);
    for (const CalendarEvent &event : events) {
        icalcomponent *vevent = icalcomponent_new_vevent();
        icalcomponent_add_property(vevent, icalproperty_new_uid(event.uid.c_str()));
        // Every event carries the same stamp.
        icalcomponent_add_property(vevent, icalproperty_new_dtstamp(stamped));
        icalcomponent_add_property(vevent, icalproperty_new_dtstart(UtcTime(event.start)));
        if (event.end)
            icalcomponent_add_property(vevent, icalproperty_new_dtend(UtcTime(*event.end)));
        icalcomponent_add_property(vevent, icalproperty_new_summary(event.summary.c_str()));
        if (!event.description.empty())
            icalcomponent_add_property(vevent, icalproperty_new_description(event.description.c_str()));
        icalcomponent_add_property(vevent, icalproperty_new_transp(ICAL_TRANSP_TRANSPARENT));
        // The calendar owns the event from here.
        icalcomponent_add_component(calendar.get(), vevent);
    }
    // The _r form hands back a string that the caller owns. It is copied and then released with
    // free, and a null pointer gives an empty string.
    char *text = icalcomponent_as_ical_string_r(calendar.get());
    std::string result = text != nullptr ? text : "";
    std::free(text);
    return result;
}
