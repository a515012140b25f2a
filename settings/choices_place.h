// SPDX-License-Identifier: MIT
// The place selenar.conf chooses, read with the reader of typed places, so that the file, the dialog and --place take the same text.
#pragma once

#include "places/zone_place.h"
#include "settings/choices_file.h"

#include <optional>
#include <string>
#include <vector>

// The place the choices name when it can be read; else, with one line in
// `problems` naming the file, the place line and why, the time zone's place,
// as when the file sets none. The line stays in the file as it is until a
// place is chosen: a new place is added after it, and the time zone's place
// drops it (WriteChoices with IsReadablePlace).
std::optional<NamedPlace> ChosenPlace(const ChoicesFile &file, const Choices &choices, const std::string &path,
                                      std::vector<std::string> &problems);

// What a run shows: the sky view or the mean month, and the place for the
// sky's figures and moonrise (none: no place is known).
struct SkyViewChoice
{
    bool sky = false;
    std::optional<NamedPlace> place;
};

// selenar.conf read as a program starts: the choices, their place when asked
// for (ChosenPlace; a caller that needs no place spares reading the zone
// table), and every line for standard error (the file that cannot be read,
// the values that cannot) in `problems`. A file that cannot be read whole
// gives no lines and the choices of none; it is never saved over, as a save
// reads the file again (SaveChoices).
struct LoadedChoices
{
    ChoicesFile file;
    Choices choices;
    std::optional<NamedPlace> place;
};
LoadedChoices LoadChoices(bool withPlace, std::vector<std::string> &problems);
