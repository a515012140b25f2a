// SPDX-License-Identifier: MIT
// The command-line program that the selenar command runs for its options.

#include "cli/command_line.h"

int main(int argc, char **argv)
{
    return RunCommandLine(argc, argv);
}
