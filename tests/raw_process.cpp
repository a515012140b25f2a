// SPDX-License-Identifier: MIT
#include "raw_process.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

bool IsEvent(int status, int event)
{
    // An event stop reports SIGTRAP with the event number in the next byte, so status >> 8 equal
    // to SIGTRAP | (event << 8) matches just that event, not a plain SIGTRAP stop or another
    // event.
    return WIFSTOPPED(status) && (status >> 8) == (SIGTRAP | (event << 8));
}

// The strings as an argv or envp array, ending with a null pointer.
std::vector<char *> NullTerminated(const std::vector<std::string> &strings)
{
    std::vector<char *> pointers;
    for (const std::string &text : strings)
        pointers.push_back(const_cast<char *>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::vector<std::string> Command(const std::string &program, const std::vector<std::string> &arguments)
{
    std::vector<std::string> command = {program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

std::string ReadMaps(pid_t pid)
{
    std::ifstream file("/proc/" + std::to_string(pid) + "/maps");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace

ByteResult RunWithBytes(const std::string &program, const std::vector<std::string> &arguments,
                        const std::vector<std::string> &environment)
{
    return RunWithArgv(program, Command(program, arguments), environment);
}

ByteResult RunWithArgv(const std::string &program, const std::vector<std::string> &command,
                       const std::vector<std::string> &environment)
{
    std::vector<char *> argv = NullTerminated(command);
    std::vector<char *> env = NullTerminated(environment);
    int errPipe[2];
    // Without a pipe the result stays default: status -1 and no text.
    if (pipe(errPipe) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        // The child closes both pipe ends after moving the write end onto standard error, so only
        // the program holds it.
        dup2(errPipe[1], STDERR_FILENO);
        close(errPipe[0]);
        close(errPipe[1]);
        execve(program.c_str(), argv.data(), env.data());
        // 127 is reached only when execve fails; the parent sees it as an ordinary exit status
        // 127.
        _exit(127);
    }
    // The parent drops its write end, so read returns 0 once the program and anything it left
    // running have closed theirs, and reading it all before waitpid keeps the program from
    // blocking on a full pipe.
    close(errPipe[1]);
    ByteResult result;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(errPipe[0], buffer, sizeof buffer)) > 0)
        result.err.append(buffer, static_cast<std::size_t>(got));
    close(errPipe[0]);
    int status = 0;
    // A failed fork or a death by signal leaves status at -1.
    if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    return result;
}

MapsAtExit RunToExitAndReadMaps(const std::string &program, const std::vector<std::string> &arguments,
                                const std::vector<std::string> &environment)
{
    const std::vector<std::string> command = Command(program, arguments);
    std::vector<char *> argv = NullTerminated(command);
    // LeakSanitizer cannot look at a traced process and fails it instead; in a
    // sanitized build the traced child leaves leaks to the untraced runs.
    std::vector<std::string> untracedLeaks = environment;
    bool hadOptions = false;
    // An existing entry such as "ASAN_OPTIONS=abort_on_error=1" becomes
    // "ASAN_OPTIONS=abort_on_error=1:detect_leaks=0"; without one, a new entry is added.
    for (std::string &entry : untracedLeaks) {
        if (entry.starts_with("ASAN_OPTIONS=")) {
            entry += ":detect_leaks=0";
            hadOptions = true;
        }
    }
    if (!hadOptions)
        untracedLeaks.push_back("ASAN_OPTIONS=detect_leaks=0");
    std::vector<char *> env = NullTerminated(untracedLeaks);

    MapsAtExit result;
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        // The child asks to be traced and stops itself before execve, so the parent sets its
        // options before the program runs; 126 marks a refused request.
        if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0)
            _exit(126);
        raise(SIGSTOP);
        execve(program.c_str(), argv.data(), env.data());
        _exit(127);
    }
    if (child < 0) {
        result.error = std::string("fork: ") + std::strerror(errno);
        return result;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status)) {
        result.error = "the child did not stop for the tracer (ptrace refused?)";
        waitpid(child, &status, 0);
        return result;
    }
    // With these options the exec and the exit each stop as their own event, and the child is
    // killed if the tracer goes away.
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT | PTRACE_O_TRACEEXEC | PTRACE_O_EXITKILL);
    int signal = 0;
    for (;;) {
        // The signal held from the last stop is delivered with this continue, or none when it is
        // 0.
        ptrace(PTRACE_CONT, child, nullptr, signal);
        if (waitpid(child, &status, 0) != child || WIFEXITED(status) || WIFSIGNALED(status))
            break;
        signal = 0;
        if (IsEvent(status, PTRACE_EVENT_EXIT)) {
            // At the exit event the process still has its mappings, and the event message holds
            // its wait status, decoded below.
            result.maps = ReadMaps(child);
            unsigned long code = 0;
            ptrace(PTRACE_GETEVENTMSG, child, nullptr, &code);
            result.stopped = true;
            result.exitStatus = WIFEXITED(static_cast<int>(code)) ? WEXITSTATUS(static_cast<int>(code)) : -1;
        } else if (!IsEvent(status, PTRACE_EVENT_EXEC) && WSTOPSIG(status) != SIGTRAP) {
            // The program's own signals pass on as they came.
            signal = WSTOPSIG(status);
        }
    }
    if (!result.stopped)
        result.error = "the program ended without stopping at its exit";
    return result;
}
