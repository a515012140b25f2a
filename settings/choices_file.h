// SPDX-License-Identifier: MIT
// selenar.conf: the choices beyond the 18-byte settings file, as lines of
// key=value that a person may edit, keep comments in and add to.
#pragma once

#include "settings/save_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

inline constexpr std::string_view CHOICES_FILE_SUFFIX = "/Selenar/selenar.conf";
// A longer file is not read: a choices file of this program is a few lines,
// and one that is not cannot be kept whole by a save.
inline constexpr std::size_t CHOICES_FILE_LIMIT = 64 * 1024;

inline constexpr std::string_view SKY_KEY = "sky";
inline constexpr std::string_view PLACE_KEY = "place";

// The file as lines. Saving writes back every line as it was, comments and
// keys this program does not know included, but for the values it sets.
class ChoicesFile
{
public:
    // Lines end at '\n'; a '\r' before it stays part of the line.
    static ChoicesFile FromText(std::string_view text);
    // The lines, each ending in '\n'.
    std::string Text() const;

    struct Entry
    {
        std::string value;
        int line = 0; // counted from 1
    };
    // The value of the last line that sets the key, spaces around it dropped.
    // A line is "key=value" with spaces allowed around both; one whose first
    // character other than a space is '#' is a comment.
    std::optional<Entry> Value(std::string_view key) const;
    // What the program can read of a key's value; a line it cannot read is
    // kept as the user wrote it.
    using Readable = bool (*)(std::string_view value);
    // Replaces the value of the last line that sets the key when that value
    // is readable, else adds a line, which then decides.
    void SetValue(std::string_view key, std::string_view value, Readable readable);
    // Drops every line that sets the key to a readable value.
    void Remove(std::string_view key, Readable readable);

private:
    std::vector<std::string> m_lines;
};

// The file's path, CHOICES_FILE_SUFFIX in the application-data folder, for
// messages; empty when no folder is known.
std::string ChoicesPath();

// The file at CHOICES_FILE_SUFFIX in the application-data folder: true with
// its lines, or with none when there is no such file; false, saying why in
// one line for standard error (naming the file), when something stands there
// that cannot be read: not a regular file, unreadable, or over the limit.
bool LoadChoicesFile(ChoicesFile &file, std::string &problem);

// Saves the lines by the rules the settings file is saved by.
bool SaveChoicesFile(const ChoicesFile &file, SaveError &error) noexcept;

// The choices the file holds that need no more than itself to be read.
struct Choices
{
    bool sky = false;
    // The place as written (LAT,LON or a city); none: the time zone's.
    std::optional<std::string> place;
};

// The choices of the file's lines; a value that cannot be read is left out
// with one line in `problems` naming the file, the line and why.
Choices ReadChoices(const ChoicesFile &file, const std::string &path, std::vector<std::string> &problems);
// Sets the lines for the choices: "sky=0" or "sky=1", and the place or none.
// `placeReadable` tells a place line the program can read; those it cannot
// are left as they are.
void WriteChoices(ChoicesFile &file, const Choices &choices, ChoicesFile::Readable placeReadable);

// "selenar: FILE:LINE: WHY", with the file's name made printable.
std::string ChoicesProblemLine(const std::string &path, int line, std::string_view why);
