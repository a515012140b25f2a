// SPDX-License-Identifier: MIT
// Writing whole byte ranges through calls that may stop short.
#pragma once

#include <cstddef>
#include <span>
#include <system_error>

#include <sys/types.h>

// What errno says about the call that just failed.
std::error_code LastError();

// All of `data` at `offset`; on failure `done` tells how many bytes went in.
std::error_code WriteAt(int fd, std::span<const unsigned char> data, off_t offset, std::size_t &done);
