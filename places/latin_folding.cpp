// SPDX-License-Identifier: MIT
// The zone names of the time zone database are ASCII: its cities are written
// without their accents, which a table of the Latin letters folds away.

#include "places/latin_folding.h"

#include "basics/utf8_text.h"

#include <algorithm>
#include <iterator>

namespace {

// Code points from `first` to `last`, capitals and small letters alike, and
// the ASCII the database writes for them.
struct Folding
{
    char32_t first;
    char32_t last;
    const char *ascii;
};

// Latin-1, Latin Extended-A, the Romanian and Vietnamese letters of Latin
// Extended-B and the Vietnamese of Latin Extended Additional, in order.
constexpr Folding FOLDINGS[] = {
    {0x00C0, 0x00C5, "a"},  {0x00C6, 0x00C6, "ae"}, {0x00C7, 0x00C7, "c"},  {0x00C8, 0x00CB, "e"},
    {0x00CC, 0x00CF, "i"},  {0x00D0, 0x00D0, "d"},  {0x00D1, 0x00D1, "n"},  {0x00D2, 0x00D6, "o"},
    {0x00D8, 0x00D8, "o"},  {0x00D9, 0x00DC, "u"},  {0x00DD, 0x00DD, "y"},  {0x00DE, 0x00DE, "th"},
    {0x00DF, 0x00DF, "ss"}, {0x00E0, 0x00E5, "a"},  {0x00E6, 0x00E6, "ae"}, {0x00E7, 0x00E7, "c"},
    {0x00E8, 0x00EB, "e"},  {0x00EC, 0x00EF, "i"},  {0x00F0, 0x00F0, "d"},  {0x00F1, 0x00F1, "n"},
    {0x00F2, 0x00F6, "o"},  {0x00F8, 0x00F8, "o"},  {0x00F9, 0x00FC, "u"},  {0x00FD, 0x00FD, "y"},
    {0x00FE, 0x00FE, "th"}, {0x00FF, 0x00FF, "y"},  {0x0100, 0x0105, "a"},  {0x0106, 0x010D, "c"},
    {0x010E, 0x0111, "d"},  {0x0112, 0x011B, "e"},  {0x011C, 0x0123, "g"},  {0x0124, 0x0127, "h"},
    {0x0128, 0x0131, "i"},  {0x0132, 0x0133, "ij"}, {0x0134, 0x0135, "j"},  {0x0136, 0x0138, "k"},
    {0x0139, 0x0142, "l"},  {0x0143, 0x014B, "n"},  {0x014C, 0x0151, "o"},  {0x0152, 0x0153, "oe"},
    {0x0154, 0x0159, "r"},  {0x015A, 0x0161, "s"},  {0x0162, 0x0167, "t"},  {0x0168, 0x0173, "u"},
    {0x0174, 0x0175, "w"},  {0x0176, 0x0178, "y"},  {0x0179, 0x017E, "z"},  {0x017F, 0x017F, "s"},
    {0x01A0, 0x01A1, "o"},  {0x01AF, 0x01B0, "u"},  {0x0218, 0x0219, "s"},  {0x021A, 0x021B, "t"},
    {0x1EA0, 0x1EB7, "a"},  {0x1EB8, 0x1EC7, "e"},  {0x1EC8, 0x1ECB, "i"},  {0x1ECC, 0x1EE3, "o"},
    {0x1EE4, 0x1EF1, "u"},  {0x1EF2, 0x1EF9, "y"},
};

// The accents that follow a letter in decomposed text ("a" and U+0303 for "ã").
constexpr char32_t FIRST_COMBINING = 0x0300;
constexpr char32_t LAST_COMBINING = 0x036F;

const Folding *FoldingOf(char32_t c)
{
    const auto after = std::upper_bound(std::begin(FOLDINGS), std::end(FOLDINGS), c,
                                        [](char32_t value, const Folding &folding) { return value < folding.first; });
    if (after == std::begin(FOLDINGS))
        return nullptr;
    const Folding *folding = std::prev(after);
    return c <= folding->last ? folding : nullptr;
}

} // namespace

std::string FoldedLatin(std::string_view text)
{
    std::string folded;
    folded.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        char32_t c = 0;
        const std::size_t length = Utf8Sequence(text, at, c);
        if (length == 0) {
            folded += text[at];
            ++at;
            continue;
        }
        if (c >= 'A' && c <= 'Z') {
            folded += static_cast<char>(c - 'A' + 'a');
        } else if (const Folding *folding = FoldingOf(c)) {
            folded += folding->ascii;
        } else if (c < FIRST_COMBINING || c > LAST_COMBINING) {
            folded.append(text, at, length);
        }
        at += length;
    }
    return folded;
}
