// SPDX-License-Identifier: MIT
// The system calls through which a save writes, syncs and renames.
#pragma once

#include <cstddef>

#include <sys/types.h>

// A full disk, a failing device or a rename the file system refuses cannot be
// made on demand, least of all as root: tests put their own calls in place of
// these to reach what the save does then. The program never changes them.
struct SettingsFileCalls
{
    ssize_t (*pwrite)(int fd, const void *data, std::size_t size, off_t offset);
    int (*fsync)(int fd);
    int (*rename)(const char *from, const char *to);
};

SettingsFileCalls &SettingsFileCallsInUse() noexcept;
