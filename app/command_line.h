// SPDX-License-Identifier: MIT
// selenar as a command-line tool: the picture's lines and the coming phases,
// written to standard output with no display and no window.
#pragma once

// Exit status for a date or an option that cannot be used.
inline constexpr int EXIT_USAGE = 2;

// True when the arguments ask for the command line rather than the window:
// one of its options, or anything else written with two dashes (which it then
// reports as unknown). Qt's own window options take one dash and still open
// the window.
bool IsCommandLineRun(int argc, char **argv);

// Runs the command line in a QCoreApplication (no display is opened) and gives
// the process's exit status.
int RunCommandLine(int argc, char **argv);
