// SPDX-License-Identifier: MIT
// Phase names for people and for machines.

#include "basics/phase_names.h"

#include "basics/phase_index.h"

std::string PhaseName(int index)
{
    if (index < 0)
        return "";
    if (index == NEW_MOON)
        return "New Moon";
    if (index < FIRST_QUARTER)
        return "Waxing Crescent";
    if (index == FIRST_QUARTER)
        return "First Quarter";
    if (index < FULL_MOON)
        return "Waxing Gibbous";
    if (index == FULL_MOON)
        return "Full Moon";
    if (index < LAST_QUARTER)
        return "Waning Gibbous";
    if (index == LAST_QUARTER)
        return "Last Quarter";
    return "Waning Crescent";
}

std::string PhaseSlug(int index)
{
    // The names are plain ASCII words and spaces, so this needs no locale.
    std::string slug = PhaseName(index);
    for (char &c : slug) {
        if (c == ' ')
            c = '-';
        else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return slug;
}
