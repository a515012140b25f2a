// SPDX-License-Identifier: MIT
// Quoting of user input for error lines.

#include "quoting/quoted_argument.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr char ELLIPSIS[] = "\u2026";

// The length of the UTF-8 sequence starting at text[at] and its code point,
// or a length of 0 when the bytes there are not well-formed UTF-8.
std::size_t Utf8Sequence(std::string_view text, std::size_t at, char32_t &codePoint)
{
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(at);
    std::size_t length = 0;
    char32_t smallest = 0;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return 0;
    }
    if (at + length > text.size())
        return 0;
    for (std::size_t i = at + 1; i < at + length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms, surrogates and values past Unicode are not UTF-8 either.
    if (codePoint < smallest || (codePoint >= 0xD800 && codePoint <= 0xDFFF) || codePoint > 0x10FFFF)
        return 0;
    return length;
}

// C0 controls, DEL and the C1 controls a terminal may obey, and the two
// Unicode line separators that would break the line elsewhere.
bool NeedsEscape(char32_t c)
{
    return c < 0x20 || c == 0x7F || (c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

void AppendCode(std::string &out, const char *format, unsigned value)
{
    char code[8];
    std::snprintf(code, sizeof code, format, value);
    out += code;
}

void AppendEscape(std::string &out, char32_t c)
{
    switch (c) {
    case '\n': out += "\\n"; return;
    case '\r': out += "\\r"; return;
    case '\t': out += "\\t"; return;
    default: break;
    }
    AppendCode(out, c < 0x80 ? "\\x%02x" : "\\u%04x", static_cast<unsigned>(c));
}

// Appends the text's characters, escaped, up to `limit` of them with an
// ellipsis after the cut. Inside quotes, the quote and the backslash are
// escaped too, so that the quoted text reads back unambiguously.
void AppendEscaped(std::string &out, std::string_view text, std::size_t limit, bool quoted)
{
    std::size_t characters = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        if (characters == limit) {
            out += ELLIPSIS;
            break;
        }
        char32_t c = 0;
        const std::size_t length = Utf8Sequence(text, at, c);
        if (length == 0) {
            AppendCode(out, "\\x%02x", static_cast<std::uint8_t>(text[at]));
            at += 1;
        } else {
            if (quoted && (c == '"' || c == '\\')) {
                out += '\\';
                out += static_cast<char>(c);
            } else if (NeedsEscape(c)) {
                AppendEscape(out, c);
            } else {
                out.append(text, at, length);
            }
            at += length;
        }
        ++characters;
    }
}

} // namespace

std::string QuotedArgument(std::string_view text)
{
    std::string out = "\"";
    AppendEscaped(out, text, QUOTED_ARGUMENT_CHARACTERS, true);
    out += '"';
    return out;
}

std::string PrintableText(std::string_view text)
{
    std::string out;
    AppendEscaped(out, text, std::string_view::npos, false);
    return out;
}
