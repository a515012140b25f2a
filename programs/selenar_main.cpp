// SPDX-License-Identifier: MIT
// The selenar command: runs the command line or opens the window, each a
// program of its own beside this one. It links the C library alone, so that
// it costs next to nothing before either starts; the command line so maps no
// Qt Gui or Widgets library, and the window does not pay for the command line.
// --json and --ics each run the command line in a program that also links the
// library its writer needs, Qt Core or libical, so that --print and --next
// load neither.

#include "cli/command_line_choice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <limits.h>
#include <unistd.h>

namespace {

// Exit status when the program to run cannot be started.
constexpr int EXIT_NOT_STARTED = 1;

// The folder of the running program, with its final '/', written into folder;
// false when /proc cannot tell it.
bool ProgramFolder(char (&folder)[PATH_MAX])
{
    const ssize_t length = readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (length <= 0)
        return false;
    folder[length] = '\0';
    char *slash = std::strrchr(folder, '/');
    if (slash == nullptr)
        return false;
    slash[1] = '\0';
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // SELENAR_PROGRAMS is where the programs lie relative to this one's
    // folder, the same in the build tree as where they are installed.
    const char *name = SELENAR_WINDOW_PROGRAM;
    if (IsCommandLineRun(argc, argv)) {
        switch (NeededFeedWriter(argc, argv)) {
        case FeedWriter::None: name = SELENAR_COMMAND_LINE_PROGRAM; break;
        case FeedWriter::StatusFeed: name = SELENAR_FEED_PROGRAM; break;
        case FeedWriter::Calendar: name = SELENAR_CALENDAR_PROGRAM; break;
        }
    }
    char path[PATH_MAX];
    if (!ProgramFolder(path)) {
        std::fprintf(stderr, "selenar: cannot find %s: /proc/self/exe cannot be read: %s\n", name, std::strerror(errno));
        return EXIT_NOT_STARTED;
    }
    const int written = std::snprintf(path + std::strlen(path), sizeof path - std::strlen(path), "%s/%s",
                                      SELENAR_PROGRAMS, name);
    if (written < 0 || std::strlen(path) + 1 >= sizeof path) {
        std::fprintf(stderr, "selenar: cannot find %s: its path is too long\n", name);
        return EXIT_NOT_STARTED;
    }
    // The user's own argv[0] is kept: Qt takes the window's X11 instance name
    // from it. Started with an empty argument vector, there is none to keep,
    // and the program behind gets the command's name and no arguments.
    char commandName[] = "selenar";
    char *withoutArguments[] = {commandName, nullptr};
    execv(path, argc > 0 ? argv : withoutArguments);
    std::fprintf(stderr, "selenar: cannot run %s: %s\n", path, std::strerror(errno));
    return EXIT_NOT_STARTED;
}
