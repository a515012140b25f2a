// SPDX-License-Identifier: MIT
// Programs run from their very bytes: arguments passed as given (QProcess
// would convert them from text), and a program traced to its exit to see which
// files it has mapped then, when every library it loaded is still there.
#pragma once

#include <string>
#include <vector>

struct ByteResult
{
    int status = -1; // the exit status, or -1 when it did not exit normally
    std::string err;
};

// Runs the program with these arguments and environment, standard output
// inherited, and keeps what it writes on standard error.
ByteResult RunWithBytes(const std::string &program, const std::vector<std::string> &arguments,
                        const std::vector<std::string> &environment);
// The same with the whole argument vector as given, its first entry (the
// program's name) included, or none at all.
ByteResult RunWithArgv(const std::string &program, const std::vector<std::string> &argv,
                       const std::vector<std::string> &environment);

struct MapsAtExit
{
    bool stopped = false; // the program reached its exit under the tracer
    int exitStatus = -1;
    std::string maps;     // /proc/<pid>/maps at that moment
    std::string error;    // why it was not stopped, when it was not
};

// Runs the program (through any exec it makes) with its output discarded, and
// reads its maps when it exits.
MapsAtExit RunToExitAndReadMaps(const std::string &program, const std::vector<std::string> &arguments,
                                const std::vector<std::string> &environment);
