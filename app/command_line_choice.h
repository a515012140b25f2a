// SPDX-License-Identifier: MIT
// Whether selenar runs as a command-line tool or opens the window.
#pragma once

// True when the arguments ask for the command line rather than the window:
// one of its options, or anything else written with two dashes (which it then
// reports as unknown), before a "--". Qt's own window options take one dash
// and open the window, as does "--" alone.
bool IsCommandLineRun(int argc, char **argv);

// True when a command-line run may need the writers that link Qt Core and
// libical: --json or --ics is among the options, before a "--". The plain
// command line answers the rest without loading either.
bool NeedsFeedWriters(int argc, char **argv);
