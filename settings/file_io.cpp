// SPDX-License-Identifier: MIT
// Loops over write until the whole range is done or a call fails.
#include "settings/file_io.h"

#include "settings/file_calls.h"

#include <cerrno>

#include <unistd.h>

std::error_code LastError()
{
    return {errno, std::generic_category()};
}

std::error_code WriteAt(int fd, std::span<const unsigned char> data, off_t offset, std::size_t &done)
{
    done = 0;
    while (done < data.size()) {
        const ssize_t count = SettingsFileCallsInUse().pwrite(fd, data.data() + done, data.size() - done,
                                                              offset + static_cast<off_t>(done));
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return LastError();
        // A write that makes no progress would otherwise loop for ever.
        if (count == 0)
            return std::make_error_code(std::errc::io_error);
        done += static_cast<std::size_t>(count);
    }
    return {};
}
