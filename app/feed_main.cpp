// SPDX-License-Identifier: MIT
// The command-line program that the selenar command runs for --json and
// --ics: the same command line, with the writers that need Qt Core and
// libical, which the plain one leaves out.

#include "app/command_line.h"
#include "app/phase_calendar.h"
#include "app/status_feed.h"

int main(int argc, char **argv)
{
    CommandLineWriters writers;
    writers.statusFeed = &StatusFeedLine;
    writers.calendar = &CalendarText;
    return RunCommandLine(argc, argv, writers);
}
