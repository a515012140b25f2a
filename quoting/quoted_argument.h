// SPDX-License-Identifier: MIT
// User input as an error line repeats it: on one line, with nothing a terminal obeys.
#pragma once

#include <string>
#include <string_view>

// The longest part of an argument an error line repeats, in characters.
inline constexpr std::size_t QUOTED_ARGUMENT_CHARACTERS = 40;

// The text in double quotes, cut to QUOTED_ARGUMENT_CHARACTERS characters with
// "…" after the cut, so that a megabyte of input gives a short message. Line
// breaks, escape sequences and other control characters are written as C
// escapes (\n, \x1b, \u009b), as are bytes that are not UTF-8, so that the
// line stays one line and nothing reaches the terminal as a command.
std::string QuotedArgument(std::string_view text);

// The whole text as it is where it is plain, for a name the line needs in full
// (a file's path): control characters and bytes that are not UTF-8 are
// written as QuotedArgument writes them; quotes and backslashes stay.
std::string PrintableText(std::string_view text);
