// SPDX-License-Identifier: MIT
// The choice between command line and window. This file is part of the
// selenar command itself, which links nothing but the C library: it uses the
// option table only through inline code.

#include "cli/command_line_choice.h"

#include "cli/command_line_options.h"
#include "cli/window_options.h"

namespace {

// --panel as the option table spells it, with one dash or two.
bool IsPanelOption(std::string_view argument)
{
    if (!LooksLikeOption(argument) || argument.find('=') != std::string_view::npos)
        return false;
    const OptionSpec *option = FindOption(OptionName(argument));
    return option != nullptr && option->id == OptionId::Panel;
}

} // namespace

bool IsCommandLineRun(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // "--" alone opens the window; anything after it is an operand, which
        // the command line refuses (Qt would take "-- -style x" as an option).
        if (argument == END_OF_OPTIONS) {
            if (i + 1 < argc)
                return true;
            continue;
        }
        if (IsPanelOption(argument))
            continue;
        const WindowOptionSpec *option = FindWindowOption(argument);
        if (option == nullptr)
            return true;
        // The value is Qt's to read, whatever it looks like. An option that
        // lacks it Qt ignores.
        if (option->takesValue && argument == option->name)
            ++i;
    }
    return false;
}

bool IsPanelRun(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == END_OF_OPTIONS)
            break;
        if (IsPanelOption(argument))
            return true;
        // A value of Qt's that reads "--panel" is Qt's.
        const WindowOptionSpec *option = FindWindowOption(argument);
        if (option != nullptr && option->takesValue && argument == option->name)
            ++i;
    }
    return false;
}

FeedWriter NeededFeedWriter(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == END_OF_OPTIONS)
            break;
        if (!LooksLikeOption(argument))
            continue;
        const OptionSpec *option = FindOption(OptionName(argument));
        if (option != nullptr && option->id == OptionId::Json)
            return FeedWriter::StatusFeed;
        if (option != nullptr && option->id == OptionId::Ics)
            return FeedWriter::Calendar;
    }
    return FeedWriter::None;
}
