// SPDX-License-Identifier: MIT
// Whole small files through calls that may stop short.

#include "files/regular_file.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Used only to give the limit in KiB in the reason text, rounded down: a limit of 65535 bytes
// reads as "63 KiB".
constexpr std::size_t KIB = 1024;

// Closes the descriptor, keeping errno as it was for the caller to read.
void CloseKeepingErrno(int fd)
{
    const int saved = errno;
    ::close(fd);
    errno = saved;
}

} // namespace

int OpenRegularFile(const std::string &path)
{
    // O_CLOEXEC keeps the descriptor out of any program started later, and O_NOCTTY keeps a
    // terminal at the path from becoming the controlling terminal before the S_ISREG test refuses
    // it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        CloseKeepingErrno(fd);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        // Set after close, so whatever close leaves in errno is overwritten; ReadSmallFile turns
        // EINVAL into "not a regular file".
        errno = EINVAL;
        return -1;
    }
    return fd;
}

std::error_code ReadUpTo(int fd, std::span<unsigned char> data, std::size_t &done)
{
    done = 0;
    while (done < data.size()) {
        // Each read asks only for the room still left, so `done` never passes data.size().
        const ssize_t count = ::read(fd, data.data() + done, data.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return {errno, std::generic_category()};
        if (count == 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return {};
}

SmallFile ReadSmallFile(const std::string &path, std::size_t limit)
{
    SmallFile file;
    const int fd = OpenRegularFile(path);
    if (fd < 0) {
        // Only ENOENT counts as missing; any other failure leaves `missing` false and gives a
        // reason instead.
        file.missing = errno == ENOENT;
        file.why = errno == EINVAL ? "not a regular file" : std::strerror(errno);
        return file;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        file.why = std::strerror(errno);
    } else if (static_cast<std::size_t>(info.st_size) > limit) {
        file.why = "longer than " + std::to_string(limit / KIB) + " KiB";
    } else {
        // One byte more than the size tells a file that grew meanwhile.
        FileBytes bytes(static_cast<std::size_t>(info.st_size) + 1);
        std::size_t done = 0;
        const std::error_code error =
            ReadUpTo(fd, std::span(reinterpret_cast<unsigned char *>(bytes.Data()), bytes.Size()), done);
        if (error) {
            file.why = error.message();
        } else if (done > limit) {
            file.why = "longer than " + std::to_string(limit / KIB) + " KiB";
        } else {
            // Drops the spare byte when the file did not grow, and any tail the file lost
            // meanwhile.
            bytes.Shorten(done);
            file.bytes = std::move(bytes);
        }
    }
    ::close(fd);
    // On return `bytes` is set only when `why` is empty.
    return file;
}
