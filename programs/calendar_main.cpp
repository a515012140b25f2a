// SPDX-License-Identifier: MIT
// The command-line program that the selenar command runs for --ics: the same
// command line, with the calendar file's writer, which needs libical.

#include "cli/command_line.h"
#include "phase_calendar/phase_calendar.h"

int main(int argc, char **argv)
{
    CommandLineWriters writers;
    writers.calendar = &CalendarText;
    return RunCommandLine(argc, argv, writers);
}
