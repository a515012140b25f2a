// SPDX-License-Identifier: MIT
// The view and the place of a command-line run: the options over
// selenar.conf, the file over the time zone.
#pragma once

#include "cli/command_line_options.h"
#include "almanac/sky_texts.h"
#include "settings/choices_place.h"

#include <string>
#include <vector>

// --sky or --mean, else the file's sky choice (the mean month without a
// file); --place, else the file's place, else the time zone's, looked for
// only when `needsPlace`. The file is read only when it decides something;
// what cannot be read of it goes to `problems` as lines for standard error.
// False, with `error` (one line without the program's name), for a --place
// that cannot be read, whether the run needs it or not.
bool CommandLineView(const CommandLineRequest &request, bool needsPlace, SkyViewChoice &choice,
                     std::vector<std::string> &problems, std::string &error);
