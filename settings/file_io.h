// SPDX-License-Identifier: MIT
// Reading and writing whole byte ranges through calls that may stop short.
#pragma once

#include <cstddef>
#include <span>
#include <system_error>

#include <sys/types.h>

// What errno says about the call that just failed.
std::error_code LastError();

// Up to `data.size()` bytes from the file's position; a read error ends the
// data where it happened, as the end of the file would.
std::size_t ReadUpTo(int fd, std::span<unsigned char> data);

// All of `data` at `offset`; on failure `done` tells how many bytes went in.
std::error_code WriteAt(int fd, std::span<const unsigned char> data, off_t offset, std::size_t &done);
