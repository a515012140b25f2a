// SPDX-License-Identifier: MIT
// selenar as a command-line tool: the picture's lines and the coming phases,
// written to standard output with no display, no window and no Qt.
#pragma once

#include <string_view>

// Exit status for a date or an option that cannot be used.
inline constexpr int EXIT_USAGE = 2;
// Exit status when standard output cannot take the answer.
inline constexpr int EXIT_OUTPUT_FAILED = 1;

// Runs the command line and gives the process's exit status. It is plain C++
// over the lunar and settings libraries, so that a status bar that runs it
// every few seconds pays for no toolkit at all.
int RunCommandLine(int argc, char **argv);

// Writes all of the text to standard output, or says in one line on standard
// error why it could not ("cannot write to standard output: No space left on
// device"); gives the exit status either way.
int WriteStandardOutput(std::string_view text);
