// SPDX-License-Identifier: MIT
// Quoting of user input for error lines.

#include "quoting/quoted_argument.h"

#include "basics/utf8_text.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr char ELLIPSIS[] = "\u2026";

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
