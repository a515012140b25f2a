// SPDX-License-Identifier: MIT
// selenar as a command-line tool: the picture's lines and the coming phases,
// written to standard output with no display, no window and no Qt.
#pragma once

#include "cli/calendar_event.h"
#include "dates/ole_date.h"
#include "almanac/sky_texts.h"
#include "settings/choices_place.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Exit status for a date or an option that cannot be used.
inline constexpr int EXIT_USAGE = 2;
// Exit status when standard output cannot take the answer.
inline constexpr int EXIT_OUTPUT_FAILED = 1;
// Exit status when there is no answer to give: the clock reads a time outside
// the calendar and the answer needs today.
inline constexpr int EXIT_NO_ANSWER = 1;

// The two answers that need a library the plain command line does without:
// the JSON object of --json (Qt Core writes it) and the calendar file of
// --ics (libical). The program that links those gives them; a status bar
// that asks for --print or --next loads neither.
struct CommandLineWriters
{
    // The object's line in the view with the place, or empty when the shown
    // moment has no day.
    std::string (*statusFeed)(const OleDate &shown, const OleDate &now, int dateFormat,
                              const SkyViewChoice &choice) = nullptr;
    // The whole file, or empty when a time in it cannot be written.
    std::string (*calendar)(const std::vector<CalendarEvent> &events, std::int64_t stamp) = nullptr;
};

// Runs the command line and gives the process's exit status. It is plain C++
// over the lunar and settings libraries, so that a status bar that runs it
// every few seconds pays for no toolkit at all; --json and --ics need the
// writers.
int RunCommandLine(int argc, char **argv, const CommandLineWriters &writers = {});

// Writes all of the text to standard output, or says in one line on standard
// error why it could not ("cannot write to standard output: No space left on
// device"); gives the exit status either way.
int WriteStandardOutput(std::string_view text);
