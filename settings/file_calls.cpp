// SPDX-License-Identifier: MIT
// The real system calls, until a test puts others in their place.
#include "settings/file_calls.h"

#include <cstdio>

#include <unistd.h>

SettingsFileCalls &SettingsFileCallsInUse() noexcept
{
    static SettingsFileCalls calls{::pwrite, ::fsync, std::rename};
    return calls;
}
