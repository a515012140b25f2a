// SPDX-License-Identifier: MIT
// selenar.conf's place as the programs read it at their start: the stored
// place, the time zone's when there is none or it cannot be read, and one
// line naming the file and the line for each thing that cannot be read.

#include "places/place_text.h"
#include "settings/choices_place.h"

#include "settings_fixture.h"

#include <functional>

namespace
{

class ChoicesPlaceTest : public SettingsFileTest
{
protected:
    void SetUp() override
    {
        SettingsFileTest::SetUp();
        m_tzdir.Set(std::string(ZONEINFO_FIXTURE));
        m_tz.Set(std::string("Europe/Berlin"));
    }

    fs::path ChoicesPath() const { return Folder() / "selenar.conf"; }
    void WriteChoicesText(const std::string &text) const
    {
        fs::create_directories(Folder());
        std::ofstream(ChoicesPath(), std::ios::binary) << text;
    }

    SavedVariable m_tzdir{"TZDIR"};
    SavedVariable m_tz{"TZ"};
};

// Each case starts from an empty settings folder, writes the case's text when it has one, loads
// once and compares the sky flag, the place's name and the single problem line. Any problem is
// expected to print the place it fell back to as Berlin, because the fixture sets TZ to
// Europe/Berlin.
TEST_F(ChoicesPlaceTest, TheStoredPlaceOrTheTimeZones)
{
    // `problem` keeps its line number in the first three characters. For ":2: place \"91,0\": …",
    // the line must start with "selenar: " + path + ":2:" and must contain everything from index 4
    // on. Where the text ends in "\n", that means the message also ends the line there.
    struct Case
    {
        const char *name;
        std::optional<std::string> text; // none: no file
        bool sky;
        const char *place; // its name; null: none
        std::string problem; // the one line for standard error, with ":LINE: " after the path
    };
    // The comma case repeats sky=1 and still yields one problem line, the place's. The binary
    // bytes yield none and keep the zone's place. The numbers case shows spaces around '=' being
    // read and the place being named with two decimals.
    const Case cases[] = {
        {"no file", std::nullopt, false, "Berlin", ""},
        {"an empty file", "", false, "Berlin", ""},
        {"a city", "sky=1\nplace=tokyo\n", true, "Tokyo", ""},
        {"a city with Windows line ends", "sky=1\r\nplace=tokyo\r\n", true, "Tokyo", ""},
        {"numbers", "place = 69.65, 18.96\n", false, "69.65\u00B0 N, 18.96\u00B0 E", ""},
        {"the pole", "place=-90,180\n", false, "90.00\u00B0 S, 180.00\u00B0 E", ""},
        {"past the pole", "# mine\nplace=91,0\n",  false, "Berlin",
         ":2: place \"91,0\": latitude 91 is outside -90 to 90; the time zone's place is used\n"},
        {"a comma as decimal mark", "sky=1\nplace=52,5; 13,4\nsky=1\n", true, "Berlin",
         ":2: place \"52,5; 13,4\": a comma as the decimal mark"},
        {"an unknown city", "place=Atlantis\n", false, "Berlin", ":1: place \"Atlantis\": no city of the time zone database"},
        {"an empty place", "place=\n", false, "Berlin", ":1: place is empty; the time zone's place is used\n"},
        {"binary bytes", std::string("\x01\xff\x00\xfe\n\x80", 6), false, "Berlin", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the folder keeps the previous case's file out of this one; "no file" depends on
        // it.
        fs::remove_all(Folder());
        if (c.text)
            WriteChoicesText(*c.text);
        std::vector<std::string> problems;
        const LoadedChoices loaded = LoadChoices(true, problems);
        EXPECT_EQ(loaded.choices.sky, c.sky);
        // ASSERT stops the whole test at the first case whose place presence differs, so the cases
        // after it are not run.
        ASSERT_EQ(loaded.place.has_value(), c.place != nullptr);
        if (loaded.place) {
            EXPECT_EQ(loaded.place->name, c.place);
        }
        if (c.problem.empty()) {
            // The streamed front() is only evaluated when the expectation fails, that is when
            // problems is not empty, so it never reads an empty vector.
            EXPECT_TRUE(problems.empty()) << problems.front();
        } else {
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_TRUE(problems[0].starts_with("selenar: " + ChoicesPath().string() + c.problem.substr(0, 3)))
                << problems[0];
            EXPECT_NE(problems[0].find(c.problem.substr(4)), std::string::npos) << problems[0];
            // The only newline must be the last character: one line, ended.
            EXPECT_EQ(problems[0].find('\n'), problems[0].size() - 1);
        }
    }
}

// A FIFO, a link to a device and a megabyte of comment characters are each refused as a whole. The
// file gives one "cannot read" line, the sky flag stays false and the place falls back to the
// zone's.
TEST_F(ChoicesPlaceTest, AFileThatCannotBeReadGivesOneLineAndTheTimeZonesPlace)
{
    struct Case
    {
        const char *name;
        std::function<void(const fs::path &)> make;
    };
    const Case cases[] = {
        {"a FIFO", [](const fs::path &at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a link to /dev/null", [](const fs::path &at) { fs::create_symlink("/dev/null", at); }},
        {"a megabyte", [](const fs::path &at) { std::ofstream(at) << std::string(1 << 20, '#'); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is recreated by hand because make() writes straight at ChoicesPath, not
        // through WriteChoicesText.
        fs::remove_all(Folder());
        fs::create_directories(Folder());
        c.make(ChoicesPath());
        std::vector<std::string> problems;
        const LoadedChoices loaded = LoadChoices(true, problems);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_TRUE(problems[0].starts_with("selenar: cannot read " + ChoicesPath().string())) << problems[0];
        EXPECT_FALSE(loaded.choices.sky);
        ASSERT_TRUE(loaded.place.has_value());
        EXPECT_EQ(loaded.place->name, "Berlin");
    }
}

// UTC, a POSIX rule string and a missing zone database each leave no place and no problem line; a
// stored place is then still read.
TEST_F(ChoicesPlaceTest, WithoutAZoneOrDatabaseThereIsNoPlace)
{
    struct Case
    {
        const char *name;
        const char *tz;
        std::string tzdir;
    };
    const Case cases[] = {
        {"UTC", "UTC", ZONEINFO_FIXTURE},
        {"a rule string", "CET-1CEST,M3.5.0,M10.5.0/3", ZONEINFO_FIXTURE},
        {"no zone database", "Europe/Berlin", std::string(ZONEINFO_FIXTURE) + "/none"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both variables are set per case, overriding what SetUp gave.
        m_tz.Set(std::string(c.tz));
        m_tzdir.Set(c.tzdir);
        std::vector<std::string> problems;
        EXPECT_FALSE(LoadChoices(true, problems).place.has_value());
        EXPECT_TRUE(problems.empty());
        // A stored place does not need the time zone.
        WriteChoicesText("place=-33.87 151.21\n");
        // `problems` is not cleared between the two loads, so the check below covers both.
        const LoadedChoices stored = LoadChoices(true, problems);
        ASSERT_TRUE(stored.place.has_value());
        EXPECT_DOUBLE_EQ(stored.place->place.latitude, -33.87);
        EXPECT_TRUE(problems.empty());
        // This clears the stored place so the next case's first load again finds no file.
        fs::remove_all(Folder());
    }
}

// A new place goes after a stored one the program cannot read, which the
// user may still want to mend; the time zone's place leaves no place line at
// all, so that none is complained of on every run.
TEST_F(ChoicesPlaceTest, ANewPlaceLeavesAPlaceItCannotReadAndTheTimeZonesDropsIt)
{
    // `place` is none when the time zone's place is chosen; `after` is the whole text expected
    // once WriteChoices has edited `before`.
    struct Case
    {
        const char *name;
        std::string before;
        std::optional<std::string> place;
        std::string after;
    };
    // The last case drops every place line, the one ending in CRLF and the empty one included.
    // sky=1 stays although Choices carries false, so with these ChoicesMade flags the sky line is
    // left as it was.
    const Case cases[] = {
        {"a readable place is replaced", "place=tokyo\n", "52.5, 13.4", "place=52.5, 13.4\n"},
        {"an unreadable one stays", "place=91,0\n", "Tokyo", "place=91,0\nplace=Tokyo\n"},
        {"the time zone's again: readable lines go", "place=Tokyo\n# x\n", std::nullopt, "# x\n"},
        {"the time zone's again: unreadable ones too", "place=Atlantis\nsky=1\nplace=91,0\r\nplace=\n",
         std::nullopt, "sky=1\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The file is edited in memory only; FromText and Text() stand in for reading and writing
        // selenar.conf.
        ChoicesFile file = ChoicesFile::FromText(c.before);
        // IsReadablePlace is what sorts the stored place lines into the ones a new place replaces
        // and the ones it leaves.
        WriteChoices(file, Choices{false, c.place}, ChoicesMade{false, true}, IsReadablePlace);
        EXPECT_EQ(file.Text(), c.after);
    }
}

} // namespace
