// SPDX-License-Identifier: MIT
// Reading the small regular files the gadget keeps or consults: its settings,
// its choices and the time zone database's tables. Anything else standing at
// such a path (a FIFO, a device, a folder) is not read.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

// A read-only descriptor of the regular file at the path, or -1. O_NONBLOCK
// keeps a FIFO standing in its place from stalling the start until some
// writer appears; errno tells why on failure (EINVAL for what is not a
// regular file).
int OpenRegularFile(const std::string &path);

// Up to `data.size()` bytes from the file's position, in as many reads as
// it takes (an interrupted one is tried again); `done` tells how many came.
// The end of the file ends the data; a read error is returned as such, never
// taken for an end.
std::error_code ReadUpTo(int fd, std::span<unsigned char> data, std::size_t &done);

// A file's bytes in memory of their own size. The memory is not cleared
// first: the command line reads the zone table at every start, and clearing
// it cost as much as the search through it.
class FileBytes
{
public:
    explicit FileBytes(std::size_t size) : m_bytes(std::make_unique_for_overwrite<char[]>(size)), m_size(size) {}

    char *Data() { return m_bytes.get(); }
    std::size_t Size() const { return m_size; }
    // Keeps only the first `size` bytes (no more than there are).
    void Shorten(std::size_t size) { m_size = size < m_size ? size : m_size; }
    operator std::string_view() const { return {m_bytes.get(), m_size}; }
    bool operator==(const FileBytes &other) const { return std::string_view(*this) == std::string_view(other); }

private:
    std::unique_ptr<char[]> m_bytes;
    std::size_t m_size;
};

// A small file read whole, or why not: `missing` for a path with nothing at
// it, else a reason in words ("Permission denied", "not a regular file",
// "longer than 64 KiB", "Input/output error").
struct SmallFile
{
    std::optional<FileBytes> bytes;
    bool missing = false;
    std::string why;
};
SmallFile ReadSmallFile(const std::string &path, std::size_t limit);
