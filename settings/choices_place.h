// SPDX-License-Identifier: MIT
// The place selenar.conf chooses, read with the lunar library's reader of
// typed places, so that the file, the dialog and --place take the same text.
#pragma once

#include "lunar/zone_place.h"
#include "settings/choices_file.h"

#include <optional>
#include <string>
#include <vector>

// The place the choices name when it can be read; else, with one line in
// `problems` naming the file, the place line and why, the time zone's place,
// as when the file sets none. The line stays in the file as it is: a save
// leaves a place it cannot read alone (WriteChoices with IsReadablePlace).
std::optional<NamedPlace> ChosenPlace(const ChoicesFile &file, const Choices &choices, const std::string &path,
                                      std::vector<std::string> &problems);

// selenar.conf read as a program starts: the choices and their place, and
// every line for standard error (the file that cannot be read, the values
// that cannot) in `problems`.
struct LoadedChoices
{
    ChoicesFile file;
    Choices choices;
    std::optional<NamedPlace> place;
};
LoadedChoices LoadChoices(std::vector<std::string> &problems);
