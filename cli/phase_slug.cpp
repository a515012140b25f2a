// SPDX-License-Identifier: MIT
// Phase names as words for machines.

#include "cli/phase_slug.h"

#include "lunar/moon_texts.h"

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
