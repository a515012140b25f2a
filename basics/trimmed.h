// SPDX-License-Identifier: MIT
// Text without the blanks around it, as a person's typing and a file's lines
// are read.
#pragma once

#include <string_view>

// What counts as blank around a word: spaces and tabs.
inline constexpr std::string_view BLANKS = " \t";

// The text without BLANKS at either end.
inline std::string_view Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}
