// SPDX-License-Identifier: MIT
// The options --phases, --ics and --json as the parser reads them, in
// process: the span's one or two values, and the options that cannot go
// together.

#include "almanac/supermoon.h"
#include "cli/command_line_options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Values = std::vector<std::string>;

// Each row goes through ParseArguments in process, with no program run, and the span comes back as
// the strings given: one for a year, two for a first and a last day. The forms --phases VALUE,
// --phases=VALUE and -phases VALUE give the same request, and --ics counts wherever it stands.
TEST(ParseArguments, PhasesTakeAYearOrAFirstAndALastDay)
{
    struct Row
    {
        // Views over the string literals of the table, which live as long as the program, so the
        // rows never point at freed text.
        std::vector<std::string_view> arguments;
        // The values expected in the request's phases, in the order typed.
        Values phases;
        bool ics;
    };
    const Row rows[] = {
        {{"--phases", "2027"}, {"2027"}, false},
        {{"--phases=2027"}, {"2027"}, false},
        {{"-phases", "2027"}, {"2027"}, false},
        {{"--phases", "2027-03-01", "2027-06-30"}, {"2027-03-01", "2027-06-30"}, false},
        {{"--phases=2027-03-01", "2027-06-30"}, {"2027-03-01", "2027-06-30"}, false},
        {{"--phases", "2027", "--ics"}, {"2027"}, true},
        {{"--ics", "--phases", "2027-03-01", "2027-06-30"}, {"2027-03-01", "2027-06-30"}, true},
        {{"--phases", "2027-03-01", "2027-06-30", "--ics"}, {"2027-03-01", "2027-06-30"}, true},
        // The value is taken as given; the span's parser judges it.
        {{"--phases", "nonsense"}, {"nonsense"}, false},
        // The last --phases counts, as the last --date does.
        {{"--phases", "2026", "--phases", "2027"}, {"2027"}, false},
    };
    for (const Row &row : rows) {
        // The rows share one loop, so the arguments joined with spaces name the failing row in
        // every message below.
        std::string trace;
        for (const std::string_view argument : row.arguments)
            trace += std::string(argument) + ' ';
        SCOPED_TRACE(trace);
        const ParsedArguments parsed = ParseArguments(row.arguments);
        EXPECT_EQ(parsed.error, "");
        // An ASSERT in this loop ends the whole test at the first row without phases, and that
        // also keeps the dereference on the next line from reaching an empty optional.
        ASSERT_TRUE(parsed.request.phases);
        EXPECT_EQ(*parsed.request.phases, row.phases);
        EXPECT_EQ(parsed.request.ics, row.ics);
        // None of these rows has --json, so it must stay off whatever else is given.
        EXPECT_FALSE(parsed.request.json);
    }
}

// --eclipses and --apsides read one or two values as --phases does, and --place may come before or
// after the span, as a name or as numbers.
TEST(ParseArguments, EclipsesAndApsidesTakeTheirSpansAsThePhasesDo)
{
    struct Row
    {
        std::vector<std::string_view> arguments;
        Values eclipses; // empty: not asked for
        Values apsides;
        bool ics;
        // Only whether a place was kept is checked; "Tokyo" and "52.5,13.4" are not looked up at
        // this stage.
        bool place;
    };
    const Row rows[] = {
        {{"--eclipses", "2026"}, {"2026"}, {}, false, false},
        {{"--eclipses=2026-03-01", "2026-09-30"}, {"2026-03-01", "2026-09-30"}, {}, false, false},
        {{"--eclipses", "2026", "--ics"}, {"2026"}, {}, true, false},
        {{"--place", "Tokyo", "--eclipses", "2026"}, {"2026"}, {}, false, true},
        {{"--eclipses", "2026", "2027", "--ics", "--place=52.5,13.4"}, {"2026", "2027"}, {}, true, true},
        {{"--apsides", "2026"}, {}, {"2026"}, false, false},
        {{"-apsides", "2026-12-01", "2026-12-31"}, {}, {"2026-12-01", "2026-12-31"}, false, false},
    };
    for (const Row &row : rows) {
        std::string trace;
        for (const std::string_view argument : row.arguments)
            trace += std::string(argument) + ' ';
        SCOPED_TRACE(trace);
        const ParsedArguments parsed = ParseArguments(row.arguments);
        EXPECT_EQ(parsed.error, "");
        // value_or turns an option not given into an empty list, so the rows' empty values mean
        // "not asked for".
        EXPECT_EQ(parsed.request.eclipses.value_or(Values{}), row.eclipses);
        EXPECT_EQ(parsed.request.apsides.value_or(Values{}), row.apsides);
        EXPECT_FALSE(parsed.request.phases);
        EXPECT_EQ(parsed.request.ics, row.ics);
        EXPECT_EQ(parsed.request.place.has_value(), row.place);
    }
}

// --json alone, or with --date in either order and in either spelling, sets json and leaves phases
// empty.
TEST(ParseArguments, JsonWithOrWithoutADate)
{
    for (const std::vector<std::string_view> &arguments :
         {std::vector<std::string_view>{"--json"}, {"--json", "--date", "2015-03-10"}, {"--date=2015-03-10", "-json"}}) {
        const ParsedArguments parsed = ParseArguments(arguments);
        // The last argument differs in the three lists ("--json", "2015-03-10", "-json"), so it
        // names the failing one.
        EXPECT_EQ(parsed.error, "") << arguments.back();
        EXPECT_TRUE(parsed.request.json) << arguments.back();
        EXPECT_FALSE(parsed.request.phases) << arguments.back();
    }
}

// Each row expects a single message. Where a row breaks two rules, only one is reported: --ics
// with --json names the missing event option, not --json.
TEST(ParseArguments, OptionsThatCannotGoTogether)
{
    struct Row
    {
        std::vector<std::string_view> arguments;
        const char *error;
    };
    // "--" ends nothing here: 2028 after it is still a third value and is refused. An option that
    // takes no value refuses "=yes" as it does "=1".
    const Row rows[] = {
        {{"--ics"}, "--ics needs --phases or --eclipses, whose events it writes"},
        {{"--ics", "--json"}, "--ics needs --phases or --eclipses, whose events it writes"},
        {{"--phases", "2027", "--print"}, "--phases cannot be used with --print"},
        {{"--next", "--phases", "2027"}, "--phases cannot be used with --next"},
        {{"--phases", "2027", "--date", "2027-01-01"}, "--phases cannot be used with --date"},
        {{"--phases", "2027", "--json"}, "--phases cannot be used with --json"},
        {{"--json", "--print"}, "--json cannot be used with --print"},
        {{"--phases", "2026", "--eclipses", "2026"}, "--phases cannot be used with --eclipses"},
        {{"--apsides", "2026", "--eclipses", "2026"}, "--eclipses cannot be used with --apsides"},
        {{"--apsides", "2026", "--ics"}, "--apsides cannot be used with --ics"},
        {{"--apsides", "2026", "--place", "Tokyo"}, "--apsides cannot be used with --place"},
        {{"--phases", "2026", "--place", "Tokyo"}, "--phases cannot be used with --place"},
        {{"--eclipses", "2026", "--date", "2026-01-01"}, "--eclipses cannot be used with --date"},
        {{"--eclipses", "2026", "--sky"}, "--eclipses cannot be used with --sky"},
        {{"--json", "--apsides", "2026"}, "--apsides cannot be used with --json"},
        {{"--sky", "--mean"}, "--sky cannot be used with --mean"},
        {{"--next", "--json"}, "--json cannot be used with --next"},
        {{"--phases"}, "\"--phases\" needs a value, YEAR | FIRST LAST"},
        {{"--phases", "2027-01-01", "2027-02-01", "2027-03-01"}, "unexpected argument \"2027-03-01\""},
        {{"--phases", "2027", "--", "2028"}, "unexpected argument \"2028\""},
        {{"--ics=yes", "--phases", "2027"}, "\"--ics\" takes no value"},
        {{"--json=1"}, "\"--json\" takes no value"},
        // The panel reaches the command line only beside one of its options.
        {{"--panel", "--print"}, "--panel shows the icon alone and takes none of the command line's options"},
        {{"--json", "-panel"}, "--panel shows the icon alone and takes none of the command line's options"},
        {{"--panel=1"}, "\"--panel\" takes no value"},
    };
    for (const Row &row : rows) {
        std::string trace;
        for (const std::string_view argument : row.arguments)
            trace += std::string(argument) + ' ';
        // The whole message is compared, so any change of wording fails its row. The trace is
        // streamed because this loop has no SCOPED_TRACE.
        EXPECT_EQ(ParseArguments(row.arguments).error, row.error) << trace;
    }
}

// Each option and its value form must appear verbatim in the help. The supermoon sentence is built
// from SupermoonRuleText itself, so a new rule text needs no change here.
TEST(HelpText, ListsTheNewOptions)
{
    const std::string help = HelpText();
    // find looks for substrings, so the order of the options and the words around them are free.
    for (const char *option : {"--phases <YEAR | FIRST LAST>", "--eclipses <YEAR | FIRST LAST>",
                               "--apsides <YEAR | FIRST LAST>", "--ics", "--json", "--panel"})
        EXPECT_NE(help.find(option), std::string::npos) << option << '\n' << help;
    // The supermoon's rule, one of several in use, is said with the limit.
    EXPECT_NE(help.find("A supermoon is " + SupermoonRuleText()), std::string::npos) << help;
}

} // namespace
