// SPDX-License-Identifier: MIT
// UTF-8 read one character at a time, strictly, as users' text is read where
// its characters matter: quoted back in error lines, matched against names.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the UTF-8 sequence starting at text[at] and its code point,
// or a length of 0 when the bytes there are not well-formed UTF-8 (cut short,
// overlong, a surrogate or past U+10FFFF).
std::size_t Utf8Sequence(std::string_view text, std::size_t at, char32_t &codePoint);
