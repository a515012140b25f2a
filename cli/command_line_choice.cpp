// SPDX-License-Identifier: MIT
// The choice between command line and window. This file is part of the
// selenar command itself, which links nothing but the C library: it uses the
// option table only through inline code.

#include "cli/command_line_choice.h"

#include "cli/command_line_options.h"

bool IsCommandLineRun(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == END_OF_OPTIONS)
            return false;
        if (argument.starts_with("--") || (LooksLikeOption(argument) && FindOption(OptionName(argument)) != nullptr))
            return true;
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
