// SPDX-License-Identifier: MIT
// Parsing the command line's options.

#include "cli/command_line_options.h"

#include "quoting/quoted_argument.h"

#include <algorithm>

namespace {

void Apply(CommandLineRequest &request, OptionId id, std::string_view value)
{
    switch (id) {
    case OptionId::Help: request.help = true; break;
    case OptionId::Version: request.version = true; break;
    case OptionId::Print: request.print = true; break;
    case OptionId::Next: request.next = true; break;
    case OptionId::Date: request.date = std::string(value); break;
    case OptionId::Phases: request.phases = std::vector<std::string>{std::string(value)}; break;
    case OptionId::Ics: request.ics = true; break;
    case OptionId::Json: request.json = true; break;
    case OptionId::Sky: request.sky = true; break;
    case OptionId::Mean: request.mean = true; break;
    case OptionId::Place: request.place = std::string(value); break;
    }
}

void ApplySecond(CommandLineRequest &request, OptionId id, std::string_view value)
{
    if (id == OptionId::Phases)
        request.phases->push_back(std::string(value));
}

// Why the options asked for cannot go together, or nothing.
std::string Clash(const CommandLineRequest &request)
{
    if (request.ics && !request.phases)
        return "--ics needs --phases, whose phases it writes";
    struct Pair
    {
        bool one, other;
        const char *oneName, *otherName;
    };
    const Pair pairs[] = {
        {request.phases.has_value(), request.print, "--phases", "--print"},
        {request.phases.has_value(), request.next, "--phases", "--next"},
        {request.phases.has_value(), request.date.has_value(), "--phases", "--date"},
        {request.phases.has_value(), request.json, "--phases", "--json"},
        {request.json, request.print, "--json", "--print"},
        {request.json, request.next, "--json", "--next"},
        {request.phases.has_value(), request.sky, "--phases", "--sky"},
        {request.phases.has_value(), request.mean, "--phases", "--mean"},
        {request.phases.has_value(), request.place.has_value(), "--phases", "--place"},
        {request.sky, request.mean, "--sky", "--mean"},
    };
    for (const Pair &pair : pairs) {
        if (pair.one && pair.other)
            return std::string(pair.oneName) + " cannot be used with " + pair.otherName;
    }
    return {};
}

} // namespace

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
            value = arguments[++i];
        } else {
            parsed.error = QuotedArgument(written) + " needs a value, " + std::string(option->valueName);
            return parsed;
        }
        Apply(parsed.request, option->id, value);
        if (option->secondValue && i + 1 < arguments.size() && !LooksLikeOption(arguments[i + 1]) &&
            arguments[i + 1] != END_OF_OPTIONS)
            ApplySecond(parsed.request, option->id, arguments[++i]);
    }
    parsed.error = Clash(parsed.request);
    return parsed;
}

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
                       "Without options, or with -- alone, opens the Moon Phase window; with these, writes to\n"
                       "standard output. Qt's own options for the window (-platform NAME, -style NAME, ...)\n"
                       "take one dash.\n"
                       "\n"
                       "Options:\n";
    for (std::size_t i = 0; i < names.size(); ++i)
        text += "  " + names[i] + std::string(width + 2 - names[i].size(), ' ') + std::string(OPTIONS[i].description) + '\n';
    return text;
}
