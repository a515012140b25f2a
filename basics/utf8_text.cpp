// SPDX-License-Identifier: MIT
// UTF-8 decoding.

#include "basics/utf8_text.h"

#include <cstdint>

std::size_t Utf8Sequence(std::string_view text, std::size_t at, char32_t &codePoint)
{
    // The bytes are read as unsigned so that the masks below compare against 0 to 255. The caller
    // must pass an at below text.size(), since the lead byte is read before any bounds check.
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        // The lead byte's high bits give the sequence length and its low bits start the code
        // point. smallest is the least value that needs this length, and it is used for the
        // overlong test.
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        // A continuation byte (10xxxxxx) or a byte from 0xF8 to 0xFF cannot lead a sequence.
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = at + 1; i < at + length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        // Each continuation byte adds six bits. For E2 82 AC the code point goes 0x2, then 0x82,
        // then 0x20AC.
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8 either.
    if (codePoint < smallest || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return 0;
    return length;
}
