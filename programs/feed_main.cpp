// SPDX-License-Identifier: MIT
// The command-line program that the selenar command runs for --json: the same
// command line, with the JSON object's writer, which needs Qt Core.

#include "cli/command_line.h"
#include "status_feed/status_feed.h"

int main(int argc, char **argv)
{
    CommandLineWriters writers;
    writers.statusFeed = &StatusFeedLine;
    return RunCommandLine(argc, argv, writers);
}
