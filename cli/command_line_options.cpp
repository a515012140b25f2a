// SPDX-License-Identifier: MIT
// Parsing the command line's options.

#include "cli/command_line_options.h"

#include "almanac/supermoon.h"
#include "quoting/quoted_argument.h"

#include <algorithm>

namespace {

// Stores an option's first value. A flag only turns true, so repeating it changes nothing. A value
// option given again replaces the earlier value, and a listing restarts its vector with this one
// value, so a second --phases drops both values of the first.
void Apply(CommandLineRequest &request, OptionId id, std::string_view value)
{
    switch (id) {
    case OptionId::Help: request.help = true; break;
    case OptionId::Version: request.version = true; break;
    case OptionId::Print: request.print = true; break;
    case OptionId::Next: request.next = true; break;
    case OptionId::Date: request.date = std::string(value); break;
    case OptionId::Phases: request.phases = std::vector<std::string>{std::string(value)}; break;
    case OptionId::Eclipses: request.eclipses = std::vector<std::string>{std::string(value)}; break;
    case OptionId::Apsides: request.apsides = std::vector<std::string>{std::string(value)}; break;
    case OptionId::Ics: request.ics = true; break;
    case OptionId::Json: request.json = true; break;
    case OptionId::Sky: request.sky = true; break;
    case OptionId::Mean: request.mean = true; break;
    case OptionId::Place: request.place = std::string(value); break;
    case OptionId::Panel: request.panel = true; break;
    }
}

// Called only right after Apply for the same option, which has just engaged the optional, so the
// second value follows the first: --phases 2026-01-01 2026-03-31 gives two values.
void ApplySecond(CommandLineRequest &request, OptionId id, std::string_view value)
{
    if (id == OptionId::Phases)
        request.phases->push_back(std::string(value));
    else if (id == OptionId::Eclipses)
        request.eclipses->push_back(std::string(value));
    else if (id == OptionId::Apsides)
        request.apsides->push_back(std::string(value));
}

// Why the options asked for cannot go together, or nothing.
std::string Clash(const CommandLineRequest &request)
{
    // Checked first, so any --panel that reaches here is refused, whatever else is given.
    if (request.panel)
        return "--panel shows the icon alone and takes none of the command line's options";
    // This comes before the pairs below, so --ics --json gets this line rather than a clash
    // between the two.
    if (request.ics && !request.phases && !request.eclipses && !request.apsides)
        return "--ics needs --phases or --eclipses, whose events it writes";
    struct Given
    {
        bool given;
        const char *name;
    };
    const Given listings[] = {
        {request.phases.has_value(), "--phases"},
        {request.eclipses.has_value(), "--eclipses"},
        {request.apsides.has_value(), "--apsides"},
    };
    // What a listing answers with none of; --place only --eclipses takes, for
    // whether an eclipse is seen, and --ics only the two that are events.
    const Given others[] = {
        {request.print, "--print"}, {request.next, "--next"},
        {request.date.has_value(), "--date"}, {request.json, "--json"},
        {request.sky, "--sky"},     {request.mean, "--mean"},
    };
    const Given place{request.place.has_value(), "--place"};
    const Given ics{request.ics, "--ics"};
    const auto clash = [](const Given &one, const Given &other) {
        return std::string(one.name) + " cannot be used with " + other.name;
    };
    // Each given listing is tried against the later listings, then the others, then --place unless
    // --eclipses is given, then --ics when --apsides is given; the first clash found is the
    // message. So --apsides 2026 --ics gives "--apsides cannot be used with --ics", while
    // --eclipses 2026 --place 52,13 passes.
    for (std::size_t i = 0; i < std::size(listings); ++i) {
        const Given &listing = listings[i];
        if (!listing.given)
            continue;
        for (std::size_t j = i + 1; j < std::size(listings); ++j) {
            if (listings[j].given)
                return clash(listing, listings[j]);
        }
        for (const Given &other : others) {
            if (other.given)
                return clash(listing, other);
        }
        if (place.given && !request.eclipses)
            return clash(listing, place);
        if (ics.given && request.apsides)
            return clash(listing, ics);
    }
    // These pairs matter only when no listing is given, since a listing beside any of them has
    // returned above.
    if (request.json && request.print)
        return clash({true, "--json"}, {true, "--print"});
    if (request.json && request.next)
        return clash({true, "--json"}, {true, "--next"});
    if (request.sky && request.mean)
        return clash({true, "--sky"}, {true, "--mean"});
    return {};
}

} // namespace

// Stops at the first error, keeping the request as filled so far. After "--" every argument is
// refused, so "--" only ends the list; "-" alone is not option-like and is refused too. One dash
// works as two: -date reads as --date.
ParsedArguments ParseArguments(const std::vector<std::string_view> &arguments)
{
    ParsedArguments parsed;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (!optionsEnded && argument == END_OF_OPTIONS) {
            optionsEnded = true;
            continue;
        }
        if (optionsEnded || !LooksLikeOption(argument)) {
            parsed.error = "unexpected argument " + QuotedArgument(argument);
            return parsed;
        }
        // --name=value, as written before the '=' for the error lines.
        const std::size_t equals = argument.find('=');
        // For "--date=2026-01-01" the name written is "--date" and the value is "2026-01-01"; an
        // empty value after "=" is kept as it is.
        const std::string_view written = argument.substr(0, equals);
        const OptionSpec *option = FindOption(OptionName(written));
        if (option == nullptr) {
            parsed.error = "unknown option " + QuotedArgument(written);
            return parsed;
        }
        std::string_view value;
        if (option->valueName.empty()) {
            if (equals != std::string_view::npos) {
                parsed.error = QuotedArgument(written) + " takes no value";
                return parsed;
            }
        } else if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // Without "=", the next argument is the value whatever it looks like: --date --print
            // makes "--print" the date, and i steps past it.
            value = arguments[++i];
        } else {
            parsed.error = QuotedArgument(written) + " needs a value, " + std::string(option->valueName);
            return parsed;
        }
        Apply(parsed.request, option->id, value);
        // A second value comes only from a following argument that is neither option-like nor
        // "--", also after the "=" form; a third value is left to the next round, which refuses it
        // as unexpected.
        if (option->secondValue && i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1]) &&
            arguments[i + 1] != END_OF_OPTIONS)
            ApplySecond(parsed.request, option->id, arguments[++i]);
    }
    // Clashes are judged only after every argument is read, on the last value of each option.
    parsed.error = Clash(parsed.request);
    return parsed;
}

// Two passes: the first builds each option's names and finds the widest, and the second pads each
// to that width plus two, so the descriptions line up. --date <YYYY-MM-DD[THH:MM:SS]> is 30
// characters, as wide as any, so "-h, --help" (10) gets 22 spaces. names[i] belongs to OPTIONS[i],
// since both follow the table's order.
std::string HelpText()
{
    std::vector<std::string> names;
    std::size_t width = 0;
    for (const OptionSpec &option : OPTIONS) {
        std::string name = option.shortName.empty() ? "" : "-" + std::string(option.shortName) + ", ";
        name += "--" + std::string(option.name);
        if (!option.valueName.empty())
            name += " <" + std::string(option.valueName) + ">";
        width = std::max(width, name.size());
        names.push_back(std::move(name));
    }
    std::string text = "Usage: selenar [options]\n"
                       "Shows the phase of the Moon for a chosen day.\n"
                       "Without options, or with -- alone, opens the Moon Phase window; with --panel, shows the\n"
                       "Moon in the desktop's panel; with the others, writes to standard output. Qt's own\n"
                       "options for the window (-platform NAME, -style NAME, ...) take one dash.\n"
                       "\n"
                       "Options:\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += "  " + names[i] + std::string(width + 2 - names[i].size(), ' ') + std::string(OPTIONS[i].description) + '\n';
    // The rule is one of several in use, so it is said where the word is.
    text += "\nA supermoon is " + SupermoonRuleText() + ".\n";
    return text;
}
