// SPDX-License-Identifier: MIT
// The lines and calendar events of --eclipses and --apsides, and the
// supermoon: lines that read back as the PyEphem references in several zones,
// an eclipse on the local day of its greatest instant, whether a lunar eclipse
// is seen from a place as the Moon's altitude has it, and calendar names that
// stay the same for the same eclipse.

#include "almanac/eclipse_texts.h"
#include "almanac/sky_calendar.h"
#include "almanac/sky_format.h"
#include "almanac/supermoon.h"
#include "basics/phase_index.h"
#include "cli/eclipse_listing.h"
#include "cli/phase_listing.h"
#include "eclipse_fixture.h"
#include "sky_fixture.h"
#include "time_zone_scope.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <set>
#include <sstream>
#include <string>

namespace {

using namespace std::chrono;

constexpr double LUNAR_TOLERANCE = 60.0;  // seconds of the greatest instant
constexpr double SOLAR_TOLERANCE = 120.0;
constexpr double MAGNITUDE_TOLERANCE = 0.0055; // the reference's four decimals, ours rounded to three
// A penumbral eclipse this shallow may be found or not.
constexpr double BARELY_TOUCHING = 0.005;
constexpr double APSIS_SECONDS_TOLERANCE = 25.0 * 60.0;
constexpr double APSIS_KM_TOLERANCE = 7.5;

struct ListedLine
{
    SkySeconds utc = 0.0;
    std::string rest;
};

// "2026-03-03T12:33:44+01:00 Total lunar eclipse, ..." read back into its UT
// second and words, independently of the code that wrote it.
bool ReadLine(const std::string &line, ListedLine &read)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, oh = 0, om = 0, os = 0;
    char sign = 0;
    if (std::sscanf(line.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%2d:%2d", &y, &mo, &d, &h, &mi, &s, &sign, &oh, &om) != 9 ||
        (sign != '+' && sign != '-') || line.size() < 27)
        return false;
    // An offset of local mean time has its seconds too: "-10:29:20".
    std::size_t rest = 26;
    if (line[25] == ':' && std::sscanf(line.c_str() + 26, "%2d", &os) == 1)
        rest = 29;
    if (line[rest - 1] != ' ')
        return false;
    read.utc = UtSeconds(y, mo, d, h, mi, s) - (sign == '+' ? 1 : -1) * (oh * 3600.0 + om * 60.0 + os);
    read.rest = line.substr(rest);
    return true;
}

std::vector<std::string> SplitLines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);)
        lines.push_back(line);
    return lines;
}

// The local day of a UT instant by the C library, as a listing of a year asks.
int LocalYear(SkySeconds utc)
{
    const auto seconds = static_cast<std::time_t>(std::llround(utc));
    std::tm fields{};
    localtime_r(&seconds, &fields);
    return fields.tm_year + 1900;
}

double OurDeltaT(SkySeconds ut)
{
    return (*JulianEphemerisDayOf(ut) - JulianDayOf(ut)) * SECONDS_PER_DAY;
}

// One eclipse of either reference, as a line must say it.
struct Expected
{
    SkySeconds greatest = 0.0; // UT
    double deltaT = 0.0;       // the reference's
    std::string words;         // "Total lunar eclipse"
    double magnitude = 0.0;    // the umbral one of a lunar eclipse
    bool optional = false;     // so shallow that it may be missing
};

std::string Capitalized(std::string text)
{
    text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text;
}

std::vector<Expected> ExpectedInLocalYear(int year)
{
    static const std::vector<LunarEclipseReference> lunar = ReadLunarEclipseReference(LUNAR_ECLIPSES_FIXTURE);
    static const std::vector<SolarEclipseReference> solar = ReadSolarEclipseReference(SOLAR_ECLIPSES_FIXTURE);
    std::vector<Expected> expected;
    for (const LunarEclipseReference &row : lunar) {
        if (LocalYear(row.eclipse.greatest) == year)
            expected.push_back({row.eclipse.greatest, row.deltaT,
                                Capitalized(LunarKindName(row.eclipse.kind)) + " lunar eclipse",
                                row.eclipse.umbralMagnitude, row.eclipse.penumbralMagnitude < BARELY_TOUCHING});
    }
    for (const SolarEclipseReference &row : solar) {
        if (LocalYear(row.eclipse.greatest) == year)
            expected.push_back({row.eclipse.greatest, row.deltaT,
                                Capitalized(SolarKindName(row.eclipse.kind)) + " solar eclipse",
                                row.eclipse.magnitude, false});
    }
    return expected;
}

TEST(EclipseListing, LinesReadBackAsTheReferenceInSeveralZones)
{
    // 1904: two lunar eclipses a month apart, five in all; 2029: four partial
    // solar eclipses; the range's ends with a total solar eclipse each.
    const int years[] = {1900, 1904, 1973, 2026, 2029, 2132, 2200};
    for (const char *zone : {"UTC", "Europe/Berlin", "America/New_York", "Pacific/Kiritimati"}) {
        const TimeZoneScope scope(zone);
        for (const int year : years) {
            const std::string trace = std::string(zone) + ' ' + std::to_string(year);
            std::vector<SkyEclipse> eclipses;
            ASSERT_TRUE(EclipsesOnLocalDays(std::chrono::year{year} / 1 / 1, std::chrono::year{year} / 12 / 31, eclipses));
            std::vector<Expected> expected = ExpectedInLocalYear(year);
            SkySeconds previous = -1e300;
            for (const std::string &line : SplitLines(EclipseListText(eclipses, std::nullopt))) {
                ListedLine read;
                ASSERT_TRUE(ReadLine(line, read)) << trace << ": " << line;
                EXPECT_GE(read.utc, previous) << trace << ": out of order at " << line;
                previous = read.utc;
                // The reference eclipse this line is.
                auto match = expected.end();
                for (auto it = expected.begin(); it != expected.end(); ++it) {
                    if (std::fabs(read.utc + OurDeltaT(read.utc) - it->greatest - it->deltaT) < SOLAR_TOLERANCE)
                        match = it;
                }
                ASSERT_NE(match, expected.end()) << trace << ": an eclipse the reference lacks: " << line;
                EXPECT_EQ(read.rest.substr(0, match->words.size()), match->words) << trace << ": " << line;
                const bool lunar = match->words.find("lunar") != std::string::npos;
                EXPECT_LE(std::fabs(read.utc + OurDeltaT(read.utc) - match->greatest - match->deltaT),
                          lunar ? LUNAR_TOLERANCE : SOLAR_TOLERANCE + 1.0)
                    << trace << ": " << line;
                double magnitude = 0.0;
                const char *form = lunar ? "%*[^,], umbral magnitude %lf" : "%*[^,], magnitude %lf";
                ASSERT_EQ(std::sscanf(read.rest.c_str(), form, &magnitude), 1) << line;
                EXPECT_NEAR(magnitude, match->magnitude, MAGNITUDE_TOLERANCE) << trace << ": " << line;
                expected.erase(match);
            }
            for (const Expected &missing : expected)
                EXPECT_TRUE(missing.optional) << trace << ": missing " << missing.words << " at "
                                              << IsoLocalText(missing.greatest);
        }
    }
}

TEST(EclipseListing, AnEclipseAcrossMidnightIsOnTheDayOfItsGreatest)
{
    // 3 March 2026's lunar eclipse is greatest at about 11:34 UT: a
    // clock 12.5 hours ahead reads just after midnight of the 4th, with its
    // first contacts on the 3rd.
    const TimeZoneScope scope("XYZ-12:30");
    std::vector<SkyEclipse> eclipses;
    ASSERT_TRUE(EclipsesOnLocalDays(2026y / 3 / 3, 2026y / 3 / 3, eclipses));
    EXPECT_TRUE(eclipses.empty()) << EclipseListText(eclipses, std::nullopt);
    ASSERT_TRUE(EclipsesOnLocalDays(2026y / 3 / 4, 2026y / 3 / 4, eclipses));
    ASSERT_EQ(eclipses.size(), 1u);
    const std::string line = EclipseListText(eclipses, std::nullopt);
    EXPECT_EQ(line.substr(0, 13), "2026-03-04T00") << line;
    int fromHour = 0, fromMinute = 0, toHour = 0, toMinute = 0;
    const std::size_t partial = line.find("partial ");
    ASSERT_NE(partial, std::string::npos) << line;
    ASSERT_EQ(std::sscanf(line.c_str() + partial, "partial %d:%d\u2013%d:%d", &fromHour, &fromMinute, &toHour,
                          &toMinute),
              4)
        << line;
    // The partial phase begins on the evening before and ends after midnight.
    EXPECT_GE(fromHour, 20) << line;
    EXPECT_LE(toHour, 4) << line;
}

TEST(EclipseSeen, TheWordsForEachWayTheMoonCanBeUpOrDown)
{
    const TimeZoneScope scope("UTC");
    const SkySeconds hour = 3600.0;
    const SkySeconds base = UtSeconds(2026, 3, 3, 8);
    struct Row
    {
        const char *name;
        MoonRiseSet moon;
        const char *words;
    };
    const Row rows[] = {
        {"up throughout", {std::nullopt, std::nullopt, true}, "seen from Here"},
        {"down throughout", {std::nullopt, std::nullopt, false}, "not seen from Here"},
        {"sets", {std::nullopt, base + hour, true}, "seen from Here until moonset at 09:00"},
        {"rises", {base + 2 * hour, std::nullopt, false}, "seen from Here from moonrise at 10:00"},
        {"sets, then rises", {base + 3 * hour, base + hour, true},
         "seen from Here until moonset at 09:00 and from moonrise at 11:00"},
        {"rises, then sets", {base + hour, base + 3 * hour, false},
         "seen from Here from moonrise at 09:00 until moonset at 11:00"},
    };
    for (const Row &row : rows) {
        EXPECT_EQ(SeenFromText(row.moon, "Here"), row.words) << row.name;
        EXPECT_EQ(MoonUpDuring(row.moon, base), row.moon.upAtStart) << row.name;
    }
}

struct NamedGeoPlace
{
    const char *name;
    GeoPlace place;
};

// Each lunar eclipse of three decades, from places on every continent and
// north of the polar circle: what its words claim of the Moon at the first
// contact, the greatest instant and the last agrees with the Moon's altitude
// worked out at that instant alone.
TEST(EclipseSeen, TheWordsAgreeWithTheMoonsAltitudeAtTheContacts)
{
    const TimeZoneScope scope("UTC");
    const NamedGeoPlace places[] = {
        {"Berlin", {52.52, 13.40}},  {"Tokyo", {35.68, 139.69}},     {"New York", {40.71, -74.01}},
        {"Sydney", {-33.87, 151.21}}, {"Tromsø", {69.65, 18.96}},    {"Nairobi", {-1.29, 36.82}},
    };
    int seen = 0, unseen = 0, setting = 0, rising = 0;
    for (const LunarEclipse &eclipse : LunarEclipsesBetween(UtSeconds(2000, 1, 1), UtSeconds(2030, 1, 1))) {
        for (const NamedGeoPlace &place : places) {
            const std::string words = LunarEclipseSeenText(eclipse, NamedPlace{place.name, place.place, {}});
            const std::string trace = IsoLocalText(eclipse.greatest) + ' ' + words;
            const std::optional<bool> atFirst = MoonUpAt(eclipse.penumbralBegin, place.place);
            const std::optional<bool> atLast = MoonUpAt(eclipse.penumbralEnd, place.place);
            const std::optional<bool> atGreatest = MoonUpAt(eclipse.greatest, place.place);
            ASSERT_TRUE(atFirst && atLast && atGreatest) << trace;
            const std::optional<MoonRiseSet> moon = MoonDuringEclipse(eclipse, place.place);
            ASSERT_TRUE(moon) << trace;
            EXPECT_EQ(MoonUpDuring(*moon, eclipse.greatest), *atGreatest) << trace;
            if (words == "seen from " + std::string(place.name)) {
                EXPECT_TRUE(*atFirst && *atGreatest && *atLast) << trace;
                ++seen;
            } else if (words.starts_with("not seen")) {
                EXPECT_FALSE(*atFirst || *atGreatest || *atLast) << trace;
                ++unseen;
            } else if (words.find("seen from " + std::string(place.name) + " until moonset at ") == 0) {
                EXPECT_TRUE(*atFirst) << trace;
                ++setting;
            } else {
                EXPECT_EQ(words.find("seen from " + std::string(place.name) + " from moonrise at "), 0u) << trace;
                EXPECT_FALSE(*atFirst) << trace;
                ++rising;
            }
        }
    }
    // Every way occurs, so that each branch above was tried.
    EXPECT_GT(seen, 0);
    EXPECT_GT(unseen, 0);
    EXPECT_GT(setting, 0);
    EXPECT_GT(rising, 0);
}

// The moonset or moonrise the words name is the local day's own, as the
// tooltip's moonrise line gives it.
TEST(EclipseSeen, TheMoonsetNamedIsTheDaysMoonset)
{
    const TimeZoneScope scope("Europe/Berlin");
    const GeoPlace berlin{52.52, 13.40};
    std::vector<SkyEclipse> eclipses;
    ASSERT_TRUE(EclipsesOnLocalDays(2026y / 8 / 28, 2026y / 8 / 28, eclipses));
    ASSERT_EQ(eclipses.size(), 1u);
    const std::optional<MoonRiseSet> day = MoonRiseSetOnLocalDay(2026y / 8 / 28, berlin);
    ASSERT_TRUE(day && day->set);
    EXPECT_EQ(LunarEclipseSeenText(std::get<LunarEclipse>(eclipses[0]), NamedPlace{"Berlin", berlin, {}}),
              "seen from Berlin until moonset at " + LocalMinuteText(*day->set));
}

TEST(EclipseCalendar, ALunarEclipseSpansItsContactsASolarOneIsAnInstant)
{
    const TimeZoneScope scope("Europe/Berlin");
    std::vector<SkyEclipse> eclipses;
    ASSERT_TRUE(EclipsesOnLocalDays(2026y / 1 / 1, 2026y / 12 / 31, eclipses));
    const std::vector<CalendarEvent> events =
        EclipseCalendarEvents(eclipses, NamedPlace{"Berlin", GeoPlace{52.52, 13.40}, {}});
    ASSERT_EQ(events.size(), eclipses.size());
    for (std::size_t i = 0; i < events.size(); ++i) {
        const CalendarEvent &event = events[i];
        EXPECT_EQ(event.summary, EclipseName(eclipses[i]));
        EXPECT_NE(event.description.find("Greatest eclipse " + IsoLocalText(GreatestInstant(eclipses[i]))),
                  std::string::npos)
            << event.description;
        if (const auto *lunar = std::get_if<LunarEclipse>(&eclipses[i])) {
            EXPECT_EQ(event.start, WholeSeconds(lunar->penumbralBegin));
            ASSERT_TRUE(event.end);
            EXPECT_EQ(*event.end, WholeSeconds(lunar->penumbralEnd));
            EXPECT_NE(event.description.find("Penumbral " + LocalMinuteText(lunar->penumbralBegin)), std::string::npos)
                << event.description;
            EXPECT_NE(event.description.find("een from Berlin"), std::string::npos) << event.description;
        } else {
            EXPECT_EQ(event.start, WholeSeconds(GreatestInstant(eclipses[i])));
            EXPECT_FALSE(event.end);
            EXPECT_NE(event.description.find("Earth as a whole"), std::string::npos) << event.description;
        }
    }
}

TEST(EclipseCalendar, NamesStayTheSameForTheSameEclipseAndDifferForAnyTwo)
{
    std::set<std::string> uids;
    std::vector<SkyEclipse> all;
    {
        const TimeZoneScope scope("UTC");
        ASSERT_TRUE(EclipsesOnLocalDays(SKY_FIRST_DAY, SKY_LAST_DAY, all));
    }
    ASSERT_GT(all.size(), 1300u);
    for (const SkyEclipse &eclipse : all)
        EXPECT_TRUE(uids.insert(EclipseUid(eclipse)).second) << EclipseUid(eclipse);
    // Asked again from another zone and a shorter span, the same names.
    const TimeZoneScope scope("Asia/Tokyo");
    std::vector<SkyEclipse> some;
    ASSERT_TRUE(EclipsesOnLocalDays(2026y / 1 / 1, 2027y / 12 / 31, some));
    ASSERT_FALSE(some.empty());
    for (const SkyEclipse &eclipse : some) {
        EXPECT_TRUE(uids.contains(EclipseUid(eclipse))) << EclipseUid(eclipse);
        EXPECT_TRUE(EclipseUid(eclipse).ends_with("-eclipse@org.example.selenar")) << EclipseUid(eclipse);
    }
}

TEST(ApsisListing, LinesReadBackAsTheReference)
{
    const std::vector<ApsisReference> reference = ReadApsisReference(MOON_APSIDES_FIXTURE);
    ASSERT_FALSE(reference.empty());
    const TimeZoneScope scope("UTC");
    std::set<int> years;
    for (const ApsisReference &row : reference)
        years.insert(LocalYear(row.apsis.seconds));
    for (const int year : years) {
        std::vector<Apsis> apsides;
        ASSERT_TRUE(ApsidesOnLocalDays(std::chrono::year{year} / 1 / 1, std::chrono::year{year} / 12 / 31, apsides));
        std::vector<ApsisReference> expected;
        for (const ApsisReference &row : reference) {
            if (LocalYear(row.apsis.seconds) == year)
                expected.push_back(row);
        }
        const std::vector<std::string> lines = SplitLines(ApsisListText(apsides));
        ASSERT_EQ(lines.size(), expected.size()) << year;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            ListedLine read;
            ASSERT_TRUE(ReadLine(lines[i], read)) << lines[i];
            const bool perigee = expected[i].apsis.kind == ApsisKind::Perigee;
            long kilometres = 0;
            ASSERT_EQ(std::sscanf(read.rest.c_str(), perigee ? "Perigee, %ld km" : "Apogee, %ld km", &kilometres), 1)
                << lines[i];
            EXPECT_NEAR(read.utc + OurDeltaT(read.utc), expected[i].apsis.seconds + expected[i].deltaT,
                        APSIS_SECONDS_TOLERANCE)
                << lines[i];
            EXPECT_NEAR(static_cast<double>(kilometres), expected[i].apsis.distanceKm, APSIS_KM_TOLERANCE + 0.5)
                << lines[i];
        }
    }
}

// Full moons of 2025 to 2027 with their distances between the centres from
// PyEphem (earth_distance, geometric), made by hand for this test: the four
// supermoons and the near misses either side of the limit.
TEST(Supermoon, AFullMoonNearerThanTheLimit)
{
    struct Row
    {
        int year, month, day; // UT
        double referenceKm;
    };
    const Row rows[] = {
        {2025, 10, 7, 361456.3}, {2025, 11, 5, 356978.3}, {2025, 12, 4, 357217.6}, {2026, 1, 3, 362312.2},
        {2026, 5, 31, 406135.2}, {2026, 11, 24, 360764.7}, {2026, 12, 24, 356738.0}, {2027, 1, 22, 357644.4},
        {2027, 2, 20, 363305.9}, {2028, 1, 12, 360267.8},
    };
    constexpr double DISTANCE_TOLERANCE_KM = 10.0;
    const TimeZoneScope scope("UTC");
    for (const Row &row : rows) {
        const std::string trace = std::to_string(row.year) + '-' + std::to_string(row.month) + '-' +
                                  std::to_string(row.day);
        const year_month_day day{std::chrono::year{row.year} / row.month / row.day};
        std::vector<SkyPhase> phases;
        ASSERT_TRUE(SkyPhasesOnLocalDays(day, day, phases)) << trace;
        ASSERT_EQ(phases.size(), 1u) << trace;
        ASSERT_EQ(phases[0].index, FULL_MOON) << trace;
        EXPECT_NEAR(MoonDistanceAtPhase(phases[0]), row.referenceKm, DISTANCE_TOLERANCE_KM) << trace;
        const bool supermoon = row.referenceKm < SUPERMOON_LIMIT_KM;
        EXPECT_EQ(IsSupermoon(phases[0]), supermoon) << trace;
        const std::vector<CalendarEvent> events = PhaseCalendarEvents(phases);
        EXPECT_EQ(events[0].summary, supermoon ? "Full Moon (supermoon)" : "Full Moon") << trace;
    }
    // The rule as the help and the manual say it, from the one limit.
    EXPECT_NE(SupermoonRuleText().find("360,000 km"), std::string::npos) << SupermoonRuleText();
}

} // namespace
