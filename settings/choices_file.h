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
    // Lines end at '\n'; a '\r' right before it belongs to the line end, as
    // an editor on Windows writes it, and not to the line's value, and so
    // does a '\r' that ends the file (a "\r\n" cut short).
    static ChoicesFile FromText(std::string_view text);
    // The lines, each with the line end it had; a "\r\n" cut short is
    // written whole. A line that had none (the last one of a file without a
    // final line end) and a line added take the file's: "\r\n" when more of
    // the lines it was read with end so than in '\n' alone, else '\n'.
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
    // is readable, keeping the line's end, else adds a line, which then decides.
    void SetValue(std::string_view key, std::string_view value, Readable readable);
    // Drops every line that sets the key, whatever its value.
    void Remove(std::string_view key);

private:
    // Each line as the file has it, with its line end.
    std::vector<std::string> m_lines;
    // The line end of a line that has none.
    std::string_view m_lineEnd = "\n";
};

// The file's path, CHOICES_FILE_SUFFIX in the application-data folder, for
// messages; empty when no folder is known.
std::string ChoicesPath();

// The file at CHOICES_FILE_SUFFIX in the application-data folder, read whole:
// its lines, or none when there is no such file or folder. Nothing, with why
// in words in `why` ("longer than 64 KiB", "Permission denied", "Input/output
// error", "not a regular file"), when something stands there that cannot be
// read whole: such a file is never written back (SaveChoices).
std::optional<ChoicesFile> LoadChoicesFile(std::string &why);
// "selenar: cannot read FILE: WHY", the line for standard error.
std::string ChoicesReadProblemLine(std::string_view why);

// Writes the lines as the file, by the rules the settings file is saved by,
// but for a file written in place (several hard links, or a folder where no
// new file may be made): it is written only when its old lines can be read,
// and a write that fails half-way gives them back rather than emptying it.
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
// The choices a session made, which are all that its save writes: the sky
// view switched from what the file said, and a place chosen (a city or
// numbers, or the time zone's).
struct ChoicesMade
{
    bool sky = false;
    bool place = false;
};

// Sets the lines of the choices made, and no others: "sky=0" or "sky=1", the
// place line, or for the time zone's place no place line at all, not even
// one the program cannot read. `placeReadable` tells a place line the
// program can read, which a new place replaces; one it cannot read stays,
// with the new place after it.
void WriteChoices(ChoicesFile &file, const Choices &choices, ChoicesMade made, ChoicesFile::Readable placeReadable);

// Saves the choices made as an edit of the file as it is now: it is read
// again just before the write, only the lines of the choices made are set
// (WriteChoices), and every other line stays as it then stands, also one
// added by hand or by a second window since the session began. False, saying
// why in `error`, when the save fails; a file that cannot be read whole is
// then left byte for byte as it is (SettingsError::NotReadWhole, with the
// read's words as the cause).
bool SaveChoices(const Choices &choices, ChoicesMade made, ChoicesFile::Readable placeReadable,
                 SaveError &error) noexcept;

// "selenar: FILE:LINE: WHY", with the file's name made printable.
std::string ChoicesProblemLine(const std::string &path, int line, std::string_view why);
