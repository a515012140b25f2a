// SPDX-License-Identifier: MIT
// Any bytes as selenar.conf's lines (after a first byte that picks the
// choices made): the lines come back as they were, with at most a line end
// added; writing the choices made sets only their lines, which then read back
// as those choices, keeps every other line as it was, and a second write
// changes nothing.

#include "fuzz_support.h"

#include "settings/choices_file.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The first byte's bits: the sky view, whether it was switched, whether a
// place was chosen, and which of PLACES.
constexpr std::uint8_t SKY_ON = 1U << 0;
constexpr std::uint8_t SKY_MADE = 1U << 1;
constexpr std::uint8_t PLACE_MADE = 1U << 2;
constexpr unsigned PLACE_SHIFT = 3;
constexpr std::string_view PLACES[] = {"Tokyo", "52.52, 13.40", "new york"};
constexpr std::size_t PLACE_CHOICES = std::size(PLACES) + 1; // the last: the time zone's

// A stand-in for the reader of typed places, which would read the zone table:
// a value that starts with a letter or a digit counts as readable.
bool PlaceReadable(std::string_view value)
{
    if (value.empty())
        return false;
    const char first = value.front();
    return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || (first >= '0' && first <= '9');
}

std::optional<std::string> ValueOf(const ChoicesFile &file, std::string_view key)
{
    const std::optional<ChoicesFile::Entry> entry = file.Value(key);
    return entry ? std::optional<std::string>(entry->value) : std::nullopt;
}

// The lines that set neither choice, each without its line end, split here
// without the parser's own splitting.
std::vector<std::string_view> OtherLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t feed = text.find('\n', start);
        const std::size_t next = feed == std::string_view::npos ? text.size() : feed + 1;
        std::string_view line = text.substr(start, next - start);
        start = next;
        const ChoicesFile alone = ChoicesFile::FromText(line);
        if (alone.Value(SKY_KEY) || alone.Value(PLACE_KEY))
            continue;
        if (line.ends_with('\n'))
            line.remove_suffix(1);
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

// The count of line feeds with and without a carriage return before them.
void CountLineEnds(std::string_view text, std::size_t &crlf, std::size_t &lf)
{
    crlf = 0;
    lf = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n')
            ++(i > 0 && text[i - 1] == '\r' ? crlf : lf);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzInput input(data, size);
    const auto pick = input.Take<std::uint8_t>();
    const std::string_view text = size == 0 ? std::string_view()
                                            : std::string_view(reinterpret_cast<const char *>(data) + 1, size - 1);

    // Read: every byte kept, with at most one line end added.
    const ChoicesFile file = ChoicesFile::FromText(text);
    const std::string again = file.Text();
    FUZZ_REQUIRE(again.starts_with(text));
    const std::string_view added = std::string_view(again).substr(text.size());
    FUZZ_REQUIRE(added.empty() || added == "\n" || added == "\r\n");
    FUZZ_REQUIRE(added.empty() == (text.empty() || text.ends_with('\n')));
    std::vector<std::string> problems;
    const Choices read = ReadChoices(file, "selenar.conf", problems);
    FUZZ_REQUIRE(problems.size() <= 2);
    for (const std::string &line : problems)
        FUZZ_REQUIRE(line.find('\n') == line.size() - 1);
    // A value never holds a line end.
    FUZZ_REQUIRE(!read.place || read.place->find('\n') == std::string::npos);

    // Written: the choices made read back, the others as they were.
    const std::size_t placeIndex = (pick >> PLACE_SHIFT) % PLACE_CHOICES;
    const Choices choices{(pick & SKY_ON) != 0, placeIndex < std::size(PLACES)
                                                    ? std::optional<std::string>(PLACES[placeIndex])
                                                    : std::nullopt};
    const ChoicesMade made{(pick & SKY_MADE) != 0, (pick & PLACE_MADE) != 0};
    ChoicesFile written = ChoicesFile::FromText(text);
    WriteChoices(written, choices, made, PlaceReadable);
    const std::string saved = written.Text();
    const ChoicesFile reread = ChoicesFile::FromText(saved);
    FUZZ_REQUIRE(reread.Text() == saved);
    if (made.sky)
        FUZZ_REQUIRE(ValueOf(reread, SKY_KEY) == std::string(choices.sky ? "1" : "0"));
    else
        FUZZ_REQUIRE(ValueOf(reread, SKY_KEY) == ValueOf(file, SKY_KEY));
    if (made.place)
        FUZZ_REQUIRE(ValueOf(reread, PLACE_KEY) == choices.place);
    else
        FUZZ_REQUIRE(ValueOf(reread, PLACE_KEY) == ValueOf(file, PLACE_KEY));
    FUZZ_REQUIRE(OtherLines(saved) == OtherLines(text));
    // A file of "\r\n" line ends keeps them all; one without any gets none.
    std::size_t crlf = 0;
    std::size_t lf = 0;
    CountLineEnds(text, crlf, lf);
    std::size_t savedCrlf = 0;
    std::size_t savedLf = 0;
    CountLineEnds(saved, savedCrlf, savedLf);
    if (crlf > 0 && lf == 0)
        FUZZ_REQUIRE(savedLf == 0);
    if (crlf == 0 && !text.ends_with('\r'))
        FUZZ_REQUIRE(savedCrlf == 0);

    // Written again: nothing to change.
    ChoicesFile twice = ChoicesFile::FromText(saved);
    WriteChoices(twice, choices, made, PlaceReadable);
    FUZZ_REQUIRE(twice.Text() == saved);
    return 0;
}
