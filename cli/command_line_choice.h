// SPDX-License-Identifier: MIT
// Whether selenar runs as a command-line tool or opens the window.
#pragma once

// True when the arguments ask for the command line rather than the window:
// anything but Qt's own window options (with their values), --panel and a "--" that
// ends the arguments. The command line answers its own options and refuses
// all else in one line, so that the window never gets what it cannot use.
bool IsCommandLineRun(int argc, char **argv);

// True when the window's program is to show the panel icon instead of the
// window: --panel among the options before a "--".
bool IsPanelRun(int argc, char **argv);

// The writer a command-line run may need, each in a program of its own with
// its library: the JSON object (Qt Core) for --json, the calendar file
// (libical) for --ics, as the first of them among the options before a "--"
// asks. The plain command line answers the rest without loading either.
enum class FeedWriter { None, StatusFeed, Calendar };
FeedWriter NeededFeedWriter(int argc, char **argv);
