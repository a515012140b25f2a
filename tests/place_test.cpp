// SPDX-License-Identifier: MIT
// The time zone's place and the places people type, against a zone.tab made
// by hand in tests/data/zoneinfo (lines of the real table and edges made up).

#include "places/latin_folding.h"
#include "places/place_text.h"
#include "places/zone_place.h"
#include "saved_variable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const std::string FIXTURE = ZONEINFO_FIXTURE;
const std::string FIXTURE_1970 = ZONEINFO_1970_FIXTURE;
// A folder that does not exist inside the fixture: readers see no database at all rather than an
// empty table.
const std::string NO_DATABASE = std::string(ZONEINFO_FIXTURE) + "/no-such-folder";

// zone.tab's angles in degrees, worked out by hand from its DDMM[SS].
constexpr double BERLIN_LATITUDE = 52.5;
// For example, +5230+01322 gives 52 + 30/60 = 52.5 north and 13 + 22/60 ≈ 13.3667 east. A minus
// sign covers the whole sum, so -0740023 is -(74 + 0/60 + 23/3600) ≈ -74.0064.
constexpr double BERLIN_LONGITUDE = 13.0 + 22.0 / 60.0;
constexpr double NEW_YORK_LATITUDE = 40.0 + 42.0 / 60.0 + 51.0 / 3600.0;
constexpr double NEW_YORK_LONGITUDE = -(74.0 + 0.0 / 60.0 + 23.0 / 3600.0);
constexpr double TOKYO_LATITUDE = 35.0 + 39.0 / 60.0 + 16.0 / 3600.0;
constexpr double TOKYO_LONGITUDE = 139.0 + 44.0 / 60.0 + 41.0 / 3600.0;
// One second of arc is 1/3600 ≈ 2.8e-4 degree, so this bound leaves room for rounding only, not
// for a misread second.
constexpr double CLOSE = 1e-9;
// Nine hours east of UT, 32400 seconds, both as written into the fixed zone file and as tm_gmtoff
// reports it.
constexpr std::int32_t TOKYO_OFFSET = 9 * 3600;

// A failing ASSERT here ends only this helper; the calling test goes on to its next check.
void ExpectPlace(const std::optional<NamedPlace> &place, const char *name, double latitude, double longitude)
{
    ASSERT_TRUE(place.has_value());
    EXPECT_EQ(place->name, name);
    EXPECT_NEAR(place->place.latitude, latitude, CLOSE);
    EXPECT_NEAR(place->place.longitude, longitude, CLOSE);
}

TEST(ZoneCoordinates, TheTablesTwoForms)
{
    struct Case
    {
        const char *name;
        const char *text;
        std::optional<GeoPlace> place;
    };
    // Both widths of the table appear: degrees and minutes, or with seconds added to each. The
    // edges are inclusive, so 90 and 180 degrees read. 91 degrees, 180°01', 60 minutes, 60
    // seconds, a missing digit or sign, and trailing text are all refused.
    const Case cases[] = {
        {"degrees and minutes", "+5230+01322", GeoPlace{BERLIN_LATITUDE, BERLIN_LONGITUDE}},
        {"with seconds", "+353916+1394441", GeoPlace{TOKYO_LATITUDE, TOKYO_LONGITUDE}},
        {"west with seconds", "+404251-0740023", GeoPlace{NEW_YORK_LATITUDE, NEW_YORK_LONGITUDE}},
        {"south and west", "-3436-05827", GeoPlace{-(34.0 + 36.0 / 60.0), -(58.0 + 27.0 / 60.0)}},
        {"the south pole", "-9000+00000", GeoPlace{-90.0, 0.0}},
        {"the date line from the west", "+0000-18000", GeoPlace{0.0, -180.0}},
        {"the date line from the east", "+0000+18000", GeoPlace{0.0, 180.0}},
        {"past the pole", "+9100+00000", std::nullopt},
        {"past the date line", "+0000+18001", std::nullopt},
        {"a digit short", "+5230+1322", std::nullopt},
        {"sixty minutes", "+5260+01322", std::nullopt},
        {"sixty seconds", "+523060+0132200", std::nullopt},
        {"no sign", "5230+01322", std::nullopt},
        {"latitude alone", "+5230", std::nullopt},
        {"a trailing letter", "+5230+01322x", std::nullopt},
        {"empty", "", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<GeoPlace> place = ParseZoneCoordinates(c.text);
        // This is asserted first, so c.place is dereferenced below only when an answer was
        // expected.
        ASSERT_EQ(place.has_value(), c.place.has_value());
        if (place) {
            EXPECT_NEAR(place->latitude, c.place->latitude, CLOSE);
            EXPECT_NEAR(place->longitude, c.place->longitude, CLOSE);
        }
    }
}

TEST(ZoneTable, ReadsTheLinesItCanAndFallsBackToZone1970)
{
    const std::vector<ZoneEntry> table = ReadZoneTable(FIXTURE);
    std::vector<std::string> zones;
    for (const ZoneEntry &entry : table)
        zones.push_back(entry.zone);
    // The three made-up bad lines and the comments are left out.
    EXPECT_EQ(zones, (std::vector<std::string>{"Europe/Berlin", "Asia/Tokyo", "America/New_York",
                                               "America/Argentina/Buenos_Aires", "Europe/Tromso",
                                               "Antarctica/South_Pole", "Pacific/Date_Line",
                                               "Pacific/Date_Line_East"}));
    // The second fixture gives only Berlin. A missing folder yields an empty table rather than a
    // failure.
    const std::vector<ZoneEntry> only1970 = ReadZoneTable(FIXTURE_1970);
    ASSERT_EQ(only1970.size(), 1u);
    EXPECT_EQ(only1970[0].zone, "Europe/Berlin");
    EXPECT_TRUE(ReadZoneTable(NO_DATABASE).empty());
}

TEST(ZoneTable, TheSearchForOneZoneFindsTheLineTheWholeReadKeeps)
{
    // The zone's name in a comment first, a line of it that cannot be read,
    // a longer zone it begins, and Windows line ends.
    const std::string text = "# Europe/Berlin moved here\r\n"
                             "DE\t+5260+01322\tEurope/Berlin\tsixty minutes\r\n"
                             "DE\t+5230+01322\tEurope/Berlin_Old\r\n"
                             "DE\t+5230+01322\tEurope/Berlin\r\n"
                             "DE\t+4800+01100\tEurope/Berlin\tthe second line of it\r\n";
    // The comment and the line with 60 minutes are dropped. Berlin_Old and both readable Berlin
    // lines stay, three entries in all. The zone compares equal to Europe/Berlin, so the \r of
    // each line end is not part of it.
    const std::vector<ZoneEntry> table = ParseZoneTable(text);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(table[0].zone, "Europe/Berlin_Old");
    EXPECT_EQ(table[1].zone, "Europe/Berlin");
    // The search takes the first readable line whose zone is exactly the name. That gives 52.5,
    // 13.3667, not the later 48, 11, and it skips the comment and the longer Berlin_Old before it.
    const std::optional<GeoPlace> found = ZoneTablePlace(text, "Europe/Berlin");
    ASSERT_TRUE(found.has_value());
    EXPECT_NEAR(found->latitude, BERLIN_LATITUDE, CLOSE);
    EXPECT_NEAR(found->longitude, BERLIN_LONGITUDE, CLOSE);
    // A prefix of a zone, or an empty name, finds no line.
    EXPECT_FALSE(ZoneTablePlace(text, "Europe").has_value());
    EXPECT_FALSE(ZoneTablePlace(text, "").has_value());
}

TEST(ZoneTable, TheCityIsTheLastPartWithSpaces)
{
    struct Case
    {
        const char *zone;
        const char *city;
    };
    const Case cases[] = {
        {"America/New_York", "New York"},
        {"America/Argentina/Buenos_Aires", "Buenos Aires"},
        {"Asia/Tokyo", "Tokyo"},
        {"UTC", "UTC"},
    };
    // The city is the text after the last '/', with each '_' turned into a space; a name with no
    // '/' is its own city.
    for (const Case &c : cases)
        EXPECT_EQ(ZoneCityName(c.zone), c.city) << c.zone;
}

// A zone file in the C library's own format (version 1) for a zone of one
// offset all year: what glibc runs its clock on.
std::string FixedZoneFile(std::int32_t offset, const std::string &abbreviation)
{
    // Each value goes out as four bytes, most significant first: 3600 becomes 00 00 0E 10.
    const auto bigEndian = [](std::uint32_t value) {
        std::string bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
        return bytes;
    };
    // The file is 20 header bytes, six 4-byte counts, one 6-byte type (offset, daylight flag, name
    // index) and the names with their closing zero. With no transitions, the one type holds at
    // every instant; for "CET" the file is 20 + 24 + 6 + 4 = 54 bytes. A negative offset passes
    // through uint32_t as its two's complement bits, which the format reads back as a signed
    // value.
    const std::string names = abbreviation + '\0';
    // The magic, the version (0: the first) and 15 reserved bytes.
    std::string file = "TZif" + std::string(16, '\0');
    // The counts of UT flags, standard-time flags, leap seconds, transitions, types and name bytes.
    for (const std::size_t count : {0u, 0u, 0u, 0u, 1u, static_cast<unsigned>(names.size())})
        file += bigEndian(static_cast<std::uint32_t>(count));
    // The one type: its offset, no daylight saving, its name at 0.
    file += bigEndian(static_cast<std::uint32_t>(offset)) + '\0' + '\0';
    return file + names;
}

// The working directory changed for a test, and put back when it ends.
class WorkingDirectory
{
public:
    // The old path is saved before the change. If current_path throws
    // std::filesystem::filesystem_error, the object is never built and its destructor never runs.
    explicit WorkingDirectory(const fs::path &folder) : m_saved(fs::current_path()) { fs::current_path(folder); }
    ~WorkingDirectory() { fs::current_path(m_saved); }

private:
    fs::path m_saved;
};

class LocalZone : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp replaces the six X's in place and creates the folder, so it needs the string's
        // writable buffer. Each test gets its own empty root, which TearDown removes with
        // everything in it.
        std::string pattern = (fs::temp_directory_path() / "selenar-zone-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string Path(const char *name) const { return (m_root / name).string(); }
    void Write(const char *name, const std::string &text) const
    {
        fs::create_directories((m_root / name).parent_path());
        // Binary mode keeps every byte as given, line ends included.
        std::ofstream(m_root / name, std::ios::binary) << text;
    }
    // The target is stored as given. A relative target resolves from the link's own folder, which
    // is why MakeDatabase writes ../America/New_York for zoneinfo/US/Eastern.
    void Link(const std::string &target, const char *name) const
    {
        fs::create_directories((m_root / name).parent_path());
        fs::create_symlink(target, m_root / name);
    }

    // A zone database of files the C library can read in "zoneinfo", and
    // the system's files in "etc": localtime a relative link to Tokyo, as
    // systems link it, and timezone naming the same zone.
    void MakeDatabase() const
    {
        // Berlin, Tokyo and New York each have a table line and a fixed-offset file; US/Eastern
        // and right/Europe/Berlin have only files.
        Write("zoneinfo/zone.tab", "DE\t+5230+01322\tEurope/Berlin\nJP\t+353916+1394441\tAsia/Tokyo\n"
                                   "US\t+404251-0740023\tAmerica/New_York\n");
        Write("zoneinfo/Europe/Berlin", FixedZoneFile(3600, "CET"));
        Write("zoneinfo/Asia/Tokyo", FixedZoneFile(TOKYO_OFFSET, "JST"));
        Write("zoneinfo/America/New_York", FixedZoneFile(-5 * 3600, "EST"));
        // These are the same bytes as Europe/Berlin, so content alone fits both paths.
        Write("zoneinfo/right/Europe/Berlin", FixedZoneFile(3600, "CET"));
        Link("../America/New_York", "zoneinfo/US/Eastern");
        Link("../zoneinfo/Asia/Tokyo", "etc/localtime");
        Write("etc/timezone", "Asia/Tokyo\n");
    }
    std::optional<std::string> ZoneOfTz(const std::string &tz) const
    {
        // TZ is passed here as a C string, never null; the tests of an unset TZ call LocalZoneName
        // with nullptr directly.
        return LocalZoneName(Path("zoneinfo"), tz.c_str(), Path("etc/localtime"), Path("etc/timezone"));
    }

    fs::path m_root;
};

TEST_F(LocalZone, TzDecidesWhenSet)
{
    struct Case
    {
        const char *name;
        const char *tz;
        std::optional<std::string> zone;
    };
    // With TZ set, the answer comes from TZ alone. Rule strings, the empty string, a path out of
    // the folder, a path elsewhere and a folder all give no zone. None of them falls back to the
    // Tokyo link or the New York file made below.
    const Case cases[] = {
        {"a zone", "Europe/Berlin", "Europe/Berlin"},
        {"a zone with a colon", ":Asia/Tokyo", "Asia/Tokyo"},
        {"a link in the folder", "US/Eastern", "US/Eastern"},
        {"a rule string", "CET-1CEST,M3.5.0,M10.5.0/3", std::nullopt},
        {"a rule without daylight saving", "JST-9", std::nullopt},
        {"empty: UTC to the C library", "", std::nullopt},
        {"a name out of the folder", "../zoneinfo/Europe/Berlin", std::nullopt},
        {"a path elsewhere", "/etc/passwd", std::nullopt},
        {"a folder of the database", "Europe", std::nullopt},
    };
    // A link and a file that would name other zones: TZ comes first.
    fs::create_symlink("/usr/share/zoneinfo/Asia/Tokyo", m_root / "localtime");
    Write("timezone", "America/New_York\n");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalZoneName(FIXTURE, c.tz, Path("localtime"), Path("timezone")), c.zone);
    }
}

TEST_F(LocalZone, TzAsAPathToAZoneFile)
{
    MakeDatabase();
    const std::string db = Path("zoneinfo");
    // These links get full Path(...) targets, unlike those of MakeDatabase. The chain "link to a
    // link" → berlin → zoneinfo/Europe/Berlin is followed to its end.
    Link(db + "/Europe/Berlin", "mine/berlin");
    Link(Path("mine/berlin"), "mine/link to a link");
    Link(Path("etc/localtime"), "mine/localtime");
    Link(db + "/Europe/Nowhere", "mine/dangling");
    // The copy and the hard link name no zone by their paths; the expected answers show they are
    // placed as Berlin and Tokyo by their files. The copy's bytes also equal
    // right/Europe/Berlin's, yet the answer is the table's name.
    fs::copy_file(db + "/Europe/Berlin", m_root / "mine/copy");
    fs::create_hard_link(db + "/Asia/Tokyo", m_root / "mine/hard link");
    // This file has an offset and a name that no table zone has, so it matches nothing.
    Write("mine/other zone", FixedZoneFile(-3 * 3600, "XYZ"));
    struct Case
    {
        const char *name;
        std::string tz;
        std::optional<std::string> zone;
    };
    // The colon before a path is optional, as "the same without the colon" shows. A missing file,
    // a dangling link, a folder, and a path under the database to a file that is not there each
    // give no zone.
    const Case cases[] = {
        {"the system's link", ":" + Path("etc/localtime"), "Asia/Tokyo"},
        {"a path into a zoneinfo folder", ":" + db + "/America/New_York", "America/New_York"},
        {"the leap-second variant", db + "/right/Europe/Berlin", "Europe/Berlin"},
        {"a link into the folder", ":" + Path("mine/berlin"), "Europe/Berlin"},
        {"the same without the colon", Path("mine/berlin"), "Europe/Berlin"},
        {"a link to a link", ":" + Path("mine/link to a link"), "Europe/Berlin"},
        {"a link to the system's link", ":" + Path("mine/localtime"), "Asia/Tokyo"},
        {"a copy", ":" + Path("mine/copy"), "Europe/Berlin"},
        {"a hard link", ":" + Path("mine/hard link"), "Asia/Tokyo"},
        {"a file of no zone of the table", ":" + Path("mine/other zone"), std::nullopt},
        {"no file: UTC to the C library", ":" + Path("mine/none"), std::nullopt},
        {"no file in the folder", ":" + db + "/Europe/Nowhere", std::nullopt},
        {"a link to no file", ":" + Path("mine/dangling"), std::nullopt},
        {"a folder", ":" + Path("mine"), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZoneOfTz(c.tz), c.zone);
    }
    // And the place the window and --json show, through the same path.
    const SavedVariable tz("TZ");
    const SavedVariable tzdir("TZDIR");
    tzdir.Set(db);
    tz.Set(":" + Path("mine/copy"));
    ExpectPlace(TimeZonePlace(), "Berlin", BERLIN_LATITUDE, BERLIN_LONGITUDE);
}

TEST_F(LocalZone, TzNamingTheSystemsFileIsTheSystemsZone)
{
    MakeDatabase();
    const std::string db = Path("zoneinfo");
    struct Case
    {
        const char *name;
        std::function<void()> arrange;
        std::optional<std::string> zone;
    };
    // The cases run in order on one database, and each arrange changes what the last one left. The
    // second replaces the localtime link with a file of no table zone. The third removes that file
    // and the timezone file, then copies Berlin in.
    const Case cases[] = {
        {"a link", [] {}, "Asia/Tokyo"},
        {"a copy the timezone file names",
         [&] {
             fs::remove(m_root / "etc/localtime");
             // When localtime is a file that matches no zone, etc/timezone decides, and it still
             // names Tokyo.
             Write("etc/localtime", FixedZoneFile(-3 * 3600, "XYZ"));
         },
         "Asia/Tokyo"},
        {"a copy of a zone of the table and no timezone file",
         [&] {
             fs::remove(m_root / "etc/localtime");
             fs::remove(m_root / "etc/timezone");
             fs::copy_file(db + "/Europe/Berlin", m_root / "etc/localtime");
         },
         "Europe/Berlin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();
        // TZ naming the system's localtime path and TZ unset give the same answer in every case.
        EXPECT_EQ(ZoneOfTz(":" + Path("etc/localtime")), c.zone);
        EXPECT_EQ(LocalZoneName(db, nullptr, Path("etc/localtime"), Path("etc/timezone")), c.zone);
    }
}

TEST_F(LocalZone, WithoutTzTheLinkThenTheTimezoneFile)
{
    // The spaces around the name and any line after the first are ignored, as the later New York
    // answer shows.
    Write("timezone", "  America/New_York \n# a second line\n");
    // The link names a path outside FIXTURE, under a posix folder, and that path gives Asia/Tokyo;
    // the link wins over the timezone file's New York.
    fs::create_symlink("../usr/share/zoneinfo/posix/Asia/Tokyo", m_root / "localtime");
    EXPECT_EQ(LocalZoneName(FIXTURE, nullptr, Path("localtime"), Path("timezone")), "Asia/Tokyo");
    // A copy rather than a link says nothing of its zone.
    fs::remove(m_root / "localtime");
    // These bytes match no zone file, so the timezone file decides. In the previous test, a
    // byte-for-byte copy of Berlin did name its zone.
    Write("localtime", "TZif copy");
    EXPECT_EQ(LocalZoneName(FIXTURE, nullptr, Path("localtime"), Path("timezone")), "America/New_York");
    fs::remove(m_root / "timezone");
    EXPECT_EQ(LocalZoneName(FIXTURE, nullptr, Path("localtime"), Path("timezone")), std::nullopt);
    // A name that climbs out of the folder gives no zone.
    Write("timezone", "../../etc/shadow\n");
    EXPECT_EQ(LocalZoneName(FIXTURE, nullptr, Path("localtime"), Path("timezone")), std::nullopt);
}

TEST(ZonePlace, TheTablesPlaceOrThatOfTheZoneLinkedTo)
{
    struct Case
    {
        const char *name;
        const char *zone;
        const char *city; // null: no place
        double latitude;
        double longitude;
    };
    // Copies/Tokyo is a copy in the fixture, placed by its content. UTC and the Etc zones have no
    // table line, and a name that leaves the folder finds nothing.
    const Case cases[] = {
        {"in the table", "Europe/Berlin", "Berlin", BERLIN_LATITUDE, BERLIN_LONGITUDE},
        {"a symbolic link", "US/Eastern", "New York", NEW_YORK_LATITUDE, NEW_YORK_LONGITUDE},
        {"a copy of a zone's file", "Copies/Tokyo", "Tokyo", TOKYO_LATITUDE, TOKYO_LONGITUDE},
        {"UTC, a link into Etc", "UTC", nullptr, 0, 0},
        {"Etc/UTC", "Etc/UTC", nullptr, 0, 0},
        {"a fixed offset", "Etc/GMT+3", nullptr, 0, 0},
        {"a zone the table lacks", "Europe/Nowhere", nullptr, 0, 0},
        {"no such zone", "Mars/Olympus_Mons", nullptr, 0, 0},
        {"a name out of the folder", "../zoneinfo1970/Europe/Berlin", nullptr, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<NamedPlace> place = ZonePlace(c.zone, FIXTURE);
        if (c.city == nullptr) {
            // gtest builds the streamed message only when the check fails, so place->name is read
            // only when a place came back.
            EXPECT_FALSE(place.has_value()) << place->name;
        } else {
            ExpectPlace(place, c.city, c.latitude, c.longitude);
        }
    }
    // With only the 1970 table present, Berlin is still found; with no database there is no place.
    ExpectPlace(ZonePlace("Europe/Berlin", FIXTURE_1970), "Berlin", BERLIN_LATITUDE, BERLIN_LONGITUDE);
    EXPECT_FALSE(ZonePlace("Europe/Berlin", NO_DATABASE).has_value());
}

TEST(ZonePlace, TheProcessesZoneThroughTzAndTzdir)
{
    const SavedVariable tz("TZ");
    const SavedVariable tzdir("TZDIR");
    struct Case
    {
        const char *name;
        std::string folder;
        const char *zone;
        const char *city; // null: no place
    };
    const Case cases[] = {
        {"a zone with a place", FIXTURE, "Europe/Berlin", "Berlin"},
        {"a link to one", FIXTURE, ":US/Eastern", "New York"},
        {"UTC", FIXTURE, "UTC", nullptr},
        {"a rule string", FIXTURE, "CET-1CEST,M3.5.0,M10.5.0/3", nullptr},
        {"no zone database", NO_DATABASE, "Europe/Berlin", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets both variables. ZoneInfoFolder reports TZDIR as given, even when the
        // folder does not exist.
        tzdir.Set(c.folder);
        tz.Set(std::string(c.zone));
        EXPECT_EQ(ZoneInfoFolder(), c.folder);
        const std::optional<NamedPlace> place = TimeZonePlace();
        ASSERT_EQ(place.has_value(), c.city != nullptr);
        if (place) {
            EXPECT_EQ(place->name, c.city);
        }
    }
}

TEST(ZonePlace, TzdirAsTheCLibraryReadsIt)
{
    const SavedVariable tzdir("TZDIR");
    struct Case
    {
        const char *name;
        std::optional<std::string> tzdir;
        std::string folder;
    };
    // Unset and empty both mean the system folder. A relative path comes back as written, not made
    // absolute, so it is resolved from the working directory at each use.
    const Case cases[] = {
        {"unset", std::nullopt, "/usr/share/zoneinfo"},
        {"empty: the C library's own folder", "", "/usr/share/zoneinfo"},
        {"a path", FIXTURE, FIXTURE},
        {"relative, from the working directory", "zoneinfo", "zoneinfo"},
        {"relative with a dot", "./data/zoneinfo", "./data/zoneinfo"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        tzdir.Set(c.tzdir);
        EXPECT_EQ(ZoneInfoFolder(), c.folder);
    }
}

TEST_F(LocalZone, ARelativeTzdirGivesThePlaceOfTheFileTheClockRunsOn)
{
    const SavedVariable tz("TZ");
    const SavedVariable tzdir("TZDIR");
    // A zone only this folder has: the clock runs on it only when the C
    // library reads the relative folder too.
    Write("db/Fake/Tokyo", FixedZoneFile(TOKYO_OFFSET, "JST"));
    Write("db/zone.tab", "JP\t+353916+1394441\tFake/Tokyo\n");
    const WorkingDirectory inRoot(m_root);
    tzdir.Set(std::string("db"));
    // The tzset that follows makes the C library take up the new TZ before localtime_r runs.
    tz.Set(std::string("Fake/Tokyo"));
    ::tzset();
    const std::time_t epoch = 0;
    std::tm local{};
    ASSERT_NE(::localtime_r(&epoch, &local), nullptr);
    // An offset of +9 hours at the epoch shows the C library loaded db/Fake/Tokyo through the
    // relative TZDIR; the table line then gives Tokyo.
    EXPECT_EQ(local.tm_gmtoff, TOKYO_OFFSET);
    ExpectPlace(TimeZonePlace(), "Tokyo", TOKYO_LATITUDE, TOKYO_LONGITUDE);
    // From elsewhere the folder is not there, for the clock nor the place
    // (the C library reads its file again only for a new TZ).
    const WorkingDirectory elsewhere(m_root / "db");
    // From inside db, the relative folder would be db/db, which does not exist. TZ goes to UTC and
    // back, with a tzset each time, so the library loads Fake/Tokyo afresh. The expected offset 0
    // and the empty place show that neither the clock nor the place finds the file.
    tz.Set(std::string("UTC"));
    ::tzset();
    tz.Set(std::string("Fake/Tokyo"));
    ::tzset();
    ASSERT_NE(::localtime_r(&epoch, &local), nullptr);
    EXPECT_EQ(local.tm_gmtoff, 0);
    EXPECT_FALSE(TimeZonePlace().has_value());
}

TEST(PlaceText, CitiesAndNumbersThatRead)
{
    const std::vector<ZoneEntry> table = ReadZoneTable(FIXTURE);
    struct Case
    {
        const char *name;
        const char *text;
        const char *shown;
        double latitude;
        double longitude;
    };
    // Cities match whatever their case, with '_' or a space, and with spaces or tabs around them.
    // Numbers may be split by a comma, a comma and a space, or a space. The shown text turns the
    // sign into N/S and E/W with two decimals, and zero counts as N and E, as in "90, 0".
    const Case cases[] = {
        {"a city in lower case", "new york", "New York", NEW_YORK_LATITUDE, NEW_YORK_LONGITUDE},
        {"a city as the table spells it", "New_York", "New York", NEW_YORK_LATITUDE, NEW_YORK_LONGITUDE},
        {"a city with spaces around", "  TOKYO\t", "Tokyo", TOKYO_LATITUDE, TOKYO_LONGITUDE},
        {"a city under two folders", "buenos aires", "Buenos Aires", -(34.0 + 36.0 / 60.0), -(58.0 + 27.0 / 60.0)},
        {"comma and space", "52.52, 13.40", "52.52\u00B0 N, 13.40\u00B0 E", 52.52, 13.40},
        {"comma alone", "52.52,13.40", "52.52\u00B0 N, 13.40\u00B0 E", 52.52, 13.40},
        {"a space", "-33.87 151.21", "33.87\u00B0 S, 151.21\u00B0 E", -33.87, 151.21},
        {"whole degrees with signs", "+69, -19", "69.00\u00B0 N, 19.00\u00B0 W", 69.0, -19.0},
        {"the north pole", "90, 0", "90.00\u00B0 N, 0.00\u00B0 E", 90.0, 0.0},
        {"the south pole", "-90, 0", "90.00\u00B0 S, 0.00\u00B0 E", -90.0, 0.0},
        {"the date line from the east", "-16.5, 180", "16.50\u00B0 S, 180.00\u00B0 E", -16.5, 180.0},
        {"the date line from the west", "-16.5, -180", "16.50\u00B0 S, 180.00\u00B0 W", -16.5, -180.0},
        {"a point without whole degrees", ".5 -.25", "0.50\u00B0 N, 0.25\u00B0 W", 0.5, -0.25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PlaceReading reading = ReadPlaceText(c.text, table);
        EXPECT_EQ(reading.error, "");
        ExpectPlace(reading.place, c.shown, c.latitude, c.longitude);
    }
}

TEST(PlaceText, WhatIsRefusedAndWhy)
{
    const std::vector<ZoneEntry> table = ReadZoneTable(FIXTURE);
    struct Case
    {
        const char *name;
        const char *text;
        const char *why; // a part of the error line
    };
    // Both limits are inclusive, since ±90 and ±180 read in the previous test. The error quotes
    // the value as parsed, so 00091.000 shows as 91. Comma decimal marks, semicolons, stray commas
    // and a third value each get their own reason. The escape byte is quoted as \x1b, so the
    // one-line message carries no control character.
    const Case cases[] = {
        {"latitude past the north pole", "91,0", "latitude 91 is outside -90 to 90"},
        {"latitude past the south pole", "-90.01 0", "latitude -90.01 is outside -90 to 90"},
        {"longitude past the date line", "0,181", "longitude 181 is outside -180 to 180"},
        {"longitude past it westward", "0 -180.5", "longitude -180.5 is outside -180 to 180"},
        {"letters", "abc", "no city of the time zone database has this name"},
        {"an unknown city", "Atlantis", "no city"},
        {"one number", "52.5", "one number; a place needs a latitude and a longitude"},
        {"empty", "", "no place given"},
        {"spaces only", "   ", "no place given"},
        {"comma decimal marks with a semicolon", "52,5; 13,4", "comma as the decimal mark"},
        {"comma decimal marks with a space", "52,5 13,4", "comma as the decimal mark"},
        {"an exponent", "1e1, 5", "\"1e1\" is not a latitude"},
        {"not a number", "nan, 0", "\"nan\" is not a latitude"},
        {"a word for the longitude", "52.5, east", "\"east\" is not a longitude"},
        {"a point and nothing after", "52., 13", "\"52.\" is not a latitude"},
        {"the number as read, not as typed", "00091.000, 0", "latitude 91 is outside -90 to 90"},
        {"comma decimal marks without spaces", "52,5;13,4", "comma as the decimal mark"},
        {"comma decimal marks with a comma between", "52,5, 13,4", "comma as the decimal mark"},
        {"a semicolon between the numbers", "52.5;13.4", "a \";\" where the comma belongs"},
        {"a semicolon and a space", "52.5; 13.4", "a \";\" where the comma belongs"},
        {"a semicolon between whole numbers", "52;13", "a \";\" where the comma belongs"},
        {"a trailing comma", "52.5,13.4,", "a comma at the end with no number after it"},
        {"a trailing comma after whole numbers", "52,13,", "a comma at the end with no number after it"},
        {"a leading comma", ",52.5,13.4", "a comma before the latitude"},
        {"two commas together", "52.5,,13.4", "two commas with no number between them"},
        {"three numbers", "52.5, 13.4, 7", "3 values between commas"},
        {"three whole numbers", "52, 13, 7", "3 values between commas"},
        {"no latitude", ",13.4", "no latitude before the comma"},
        {"an escape sequence quoted", "\033[31mX, 1", "\"\\x1b[31mX\" is not a latitude"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PlaceReading reading = ReadPlaceText(c.text, table);
        EXPECT_FALSE(reading.place.has_value());
        EXPECT_NE(reading.error.find(c.why), std::string::npos) << reading.error;
        EXPECT_EQ(reading.error.find('\n'), std::string::npos);
    }
}

TEST(PlaceText, CitiesWhateverTheirCaseAndAccents)
{
    // The database writes its cities in ASCII with '_' for a space.
    const std::vector<ZoneEntry> table = {
        {"America/Sao_Paulo", {-(23.0 + 32.0 / 60.0), -(46.0 + 37.0 / 60.0)}},
        {"Europe/Tromso", {69.0 + 39.0 / 60.0, 18.0 + 58.0 / 60.0}},
        {"Europe/Zurich", {47.0 + 23.0 / 60.0, 8.0 + 32.0 / 60.0}},
        {"Asia/Ho_Chi_Minh", {10.0 + 45.0 / 60.0, 106.0 + 40.0 / 60.0}},
    };
    struct Case
    {
        const char *name;
        const char *text;
        const char *city; // null: none
    };
    // Accents go whether precomposed or written as a separate combining mark, in either case. ø
    // loses its stroke, and Vietnamese letters with two marks fold too. A name in another script,
    // or ə, which folds to no plain Latin letter, finds no city.
    const Case cases[] = {
        {"accents in lower case", "s\u00E3o paulo", "Sao Paulo"},
        {"capitals without accents", "SAO PAULO", "Sao Paulo"},
        {"as a person writes it", "Sao Paulo", "Sao Paulo"},
        {"capitals with accents", "S\u00C3O PAULO", "Sao Paulo"},
        {"the accent as a character of its own", "Sa\u0303o Paulo", "Sao Paulo"},
        {"the table's spelling", "Sao_Paulo", "Sao Paulo"},
        {"a letter with a stroke", "Troms\u00F8", "Tromso"},
        {"an umlaut", "Z\u00FCrich", "Zurich"},
        {"Vietnamese", "H\u1ED3 Ch\u00ED Minh", "Ho Chi Minh"},
        {"another script", "\u6771\u4EAC", nullptr},
        {"a letter that is no accented one", "S\u0259o Paulo", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const PlaceReading reading = ReadPlaceText(c.text, table);
        if (c.city == nullptr) {
            EXPECT_FALSE(reading.place.has_value()) << reading.place->name;
        } else {
            // On a miss, the error line is compared instead, so a failure shows the reason.
            EXPECT_EQ(reading.place ? reading.place->name : reading.error, c.city);
        }
    }
}

TEST(PlaceText, LatinFoldingDropsCaseAndAccentsOnly)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::string folded;
    };
    // ASCII is lowered too. Æ, ß, Œ and Þ each become two letters, and ș and ț with comma below
    // fold like other marks. Symbols that are not letters, bytes that are not UTF-8 and a sequence
    // cut at the end pass through unchanged, while the letters around them still fold.
    const Case cases[] = {
        {"ASCII", "New_York 1", "new_york 1"},
        {"Latin-1", "\u00C0\u00E9\u00CE\u00F5\u00DC\u00E7\u00D1\u00FD", "aeioucny"},
        {"Latin Extended-A", "\u0141\u00F3d\u017A \u0160iauliai \u0150", "lodz siauliai o"},
        {"two letters for one", "\u00C6r\u00F8 Stra\u00DFe \u0152 \u00DE", "aero strasse oe th"},
        {"Romanian", "\u0218\u021Bei", "stei"},
        {"not a letter", "\u00D7\u00F7\u00BF", "\u00D7\u00F7\u00BF"},
        {"bytes that are not UTF-8", "a\xC3(\xFF", "a\xC3(\xFF"},
        {"a cut sequence at the end", "A\xC3", "a\xC3"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FoldedLatin(c.text), c.folded);
    }
}

TEST(PlaceText, WithoutADatabaseOnlyNumbersRead)
{
    // With an empty table, a city gets its own reason, and coordinates still read.
    const PlaceReading city = ReadPlaceText("Tokyo", {});
    EXPECT_FALSE(city.place.has_value());
    EXPECT_NE(city.error.find("no time zone database"), std::string::npos) << city.error;
    const PlaceReading numbers = ReadPlaceText("69.65, 18.96", {});
    ExpectPlace(numbers.place, "69.65\u00B0 N, 18.96\u00B0 E", 69.65, 18.96);
}

TEST(PlaceText, TheReadablePredicateUsesTzdirsTable)
{
    const SavedVariable tzdir("TZDIR");
    // The predicate follows TZDIR at each call: the same "tromso" reads with the fixture and not
    // with a missing folder. Numbers read either way, and comma decimal marks never do.
    tzdir.Set(FIXTURE);
    EXPECT_TRUE(IsReadablePlace("tromso"));
    EXPECT_TRUE(IsReadablePlace("52.5,13.4"));
    EXPECT_FALSE(IsReadablePlace("Atlantis"));
    EXPECT_FALSE(IsReadablePlace("52,5; 13,4"));
    tzdir.Set(NO_DATABASE);
    EXPECT_FALSE(IsReadablePlace("tromso"));
    EXPECT_TRUE(IsReadablePlace("52.5,13.4"));
}

TEST(PlaceText, CityNamesForCompletion)
{
    // The names come sorted, not in the table's order, with '_' as a space.
    EXPECT_EQ(CityNames(ReadZoneTable(FIXTURE)),
              (std::vector<std::string>{"Berlin", "Buenos Aires", "Date Line", "Date Line East", "New York",
                                        "South Pole", "Tokyo", "Tromso"}));
    EXPECT_TRUE(CityNames({}).empty());
}

TEST(PlaceText, CoordinatesRoundToTwoDecimals)
{
    struct Case
    {
        GeoPlace place;
        const char *text;
    };
    // The absolute value is rounded to two decimals: -33.8688 gives 33.87 S. 0.125 is exact in
    // binary, so it is a true tie, and it goes up to 0.13 on both sides of zero.
    const Case cases[] = {
        {{69.65, 18.96}, "69.65\u00B0 N, 18.96\u00B0 E"},
        {{-33.8688, 151.2093}, "33.87\u00B0 S, 151.21\u00B0 E"},
        {{0.125, -0.125}, "0.13\u00B0 N, 0.13\u00B0 W"},
        {{-90.0, -180.0}, "90.00\u00B0 S, 180.00\u00B0 W"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CoordinatesText(c.place), c.text);
}

} // namespace
