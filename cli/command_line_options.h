// SPDX-License-Identifier: MIT
// The options of the command line: the one table that the parser, the help
// and the choice between command line and window all read.
#pragma once

#include "cli/command_line_dates.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class OptionId { Help, Version, Print, Next, Date, Phases, Eclipses, Apsides, Ics, Json, Sky, Mean, Place, Panel };

struct OptionSpec
{
    OptionId id;
    std::string_view name;      // --name, and -name as Qt's own options are written
    std::string_view shortName; // -x, or empty
    std::string_view valueName; // empty for an option without a value
    std::string_view description;
    // An option with a value may take one more, the next argument when that is
    // no option: --phases FIRST LAST.
    bool secondValue = false;
};

// -? asks for help as on other systems.
inline constexpr std::string_view HELP_QUESTION = "?";

inline constexpr OptionSpec OPTIONS[] = {
    {OptionId::Help, "help", "h", {}, "Write this summary of the options."},
    {OptionId::Version, "version", "v", {}, "Write the name and version."},
    {OptionId::Print, "print", {}, {}, "Write the picture's three lines for now or for --date."},
    {OptionId::Next, "next", {}, {}, "Write the next four principal phases after now or --date."},
    {OptionId::Date, "date", {}, DATE_FORMS,
     "Use this local day (and time) instead of now; alone, acts as --print. Range 1900-01-01 to 9999-12-31."},
    {OptionId::Phases, "phases", {}, "YEAR | FIRST LAST",
     "Write the real principal phases of a year, or of the days FIRST to LAST (YYYY-MM-DD), 1900 to 2200.",
     true},
    {OptionId::Eclipses, "eclipses", {}, "YEAR | FIRST LAST",
     "Write the lunar and solar eclipses of a year or of the days FIRST to LAST, 1900 to 2200, each at its "
     "greatest; a lunar one with its contacts and whether it is seen from the place.",
     true},
    {OptionId::Apsides, "apsides", {}, "YEAR | FIRST LAST",
     "Write the Moon's perigees and apogees of a year or of the days FIRST to LAST, 1900 to 2200, with its "
     "distance from the Earth's centre.",
     true},
    {OptionId::Ics, "ics", {}, {},
     "With --phases or --eclipses: write them as an iCalendar file instead; a full moon that is a supermoon "
     "is named so."},
    {OptionId::Json, "json", {}, {}, "Write now or --date as one JSON object on one line, for status bars."},
    {OptionId::Sky, "sky", {}, {},
     "With --print, --next or --json: follow the real Moon, as the window's sky view does (1900 to 2200)."},
    {OptionId::Mean, "mean", {}, {},
     "With --print, --next or --json: the picture's mean month. Without either, selenar.conf decides."},
    {OptionId::Place, "place", {}, "LAT,LON | CITY",
     "The place for --json's sky, moonrise and moonset and for --eclipses, instead of selenar.conf's or the "
     "time zone's."},
    {OptionId::Panel, "panel", {}, {},
     "Show today's Moon at the place in the desktop's panel instead of the window; alone, with Qt's options only."},
};

// The option of this name (without dashes), or null. Inline, as is the table:
// the selenar command reads them with no library behind it.
constexpr const OptionSpec *FindOption(std::string_view name)
{
    for (const OptionSpec &option : OPTIONS) {
        if (name == option.name || (!option.shortName.empty() && name == option.shortName))
            return &option;
    }
    return name == HELP_QUESTION ? &OPTIONS[0] : nullptr;
}

// The name of an option argument without its dashes and any "=value".
constexpr std::string_view OptionName(std::string_view argument)
{
    argument.remove_prefix(argument.starts_with("--") ? 2 : 1);
    return argument.substr(0, argument.find('='));
}

constexpr bool LooksLikeOption(std::string_view argument)
{
    return argument.size() > 1 && argument[0] == '-';
}

// "--" ends the options.
inline constexpr std::string_view END_OF_OPTIONS = "--";

// What the user asked for, before anything is computed.
struct CommandLineRequest
{
    bool help = false;
    bool version = false;
    bool print = false;
    bool next = false;
    std::optional<std::string> date; // the last --date given
    // The values of the last --phases, --eclipses and --apsides given.
    std::optional<std::vector<std::string>> phases;
    std::optional<std::vector<std::string>> eclipses;
    std::optional<std::vector<std::string>> apsides;
    bool ics = false;
    bool json = false;
    // The view for --print, --next and --json; neither: selenar.conf decides.
    bool sky = false;
    bool mean = false;
    std::optional<std::string> place; // the last --place given
    // The panel icon runs in the window's program: here only beside an option
    // of the command line, which it cannot go with.
    bool panel = false;
};

struct ParsedArguments
{
    CommandLineRequest request;
    std::string error; // one line without the program's name; empty when usable
};

// The arguments after the program's name. "--" ends the options; anything
// that is not an option is refused, as the command line takes no operands.
// Options that answer in different forms are refused together: a listing
// (--phases, --eclipses, --apsides) takes no other but --ics, and --place
// for --eclipses; --json no --print or --next, --sky no --mean; --ics needs
// --phases or --eclipses.
ParsedArguments ParseArguments(const std::vector<std::string_view> &arguments);

// The text --help writes.
std::string HelpText();
