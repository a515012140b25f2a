// SPDX-License-Identifier: MIT
// selenar.conf, read and written line by line.
#include "settings/choices_file.h"

#include "basics/trimmed.h"
#include "files/regular_file.h"
#include "quoting/quoted_argument.h"
#include "settings/app_data_file.h"
#include "settings/file_io.h"
#include "settings/unique_fd.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

constexpr char COMMENT = '#';
constexpr char SEPARATOR = '=';
constexpr std::string_view SKY_ON = "1";
constexpr std::string_view SKY_OFF = "0";

bool SkyReadable(std::string_view value)
{
    return value == SKY_ON || value == SKY_OFF;
}

constexpr char LINE_FEED = '\n';
constexpr std::string_view LF_END = "\n";
constexpr std::string_view CRLF_END = "\r\n";
// A '\r' that ends the file: a "\r\n" cut short.
constexpr std::string_view CR_END = "\r";

// The line's line end as the file has it: "\r\n", "\n", a '\r' at the end
// of a last line without '\n', or none. Lines but the last end in '\n'.
std::string_view EndOf(std::string_view line)
{
    if (line.ends_with(CRLF_END))
        return CRLF_END;
    if (line.ends_with(LF_END))
        return LF_END;
    if (line.ends_with(CR_END))
        return CR_END;
    return {};
}

// The line without its line end.
std::string_view ContentOf(std::string_view line)
{
    return line.substr(0, line.size() - EndOf(line).size());
}

// The key and value of a line, or false for a comment, a blank line or a
// line without '='.
bool Split(std::string_view line, std::string_view &key, std::string_view &value)
{
    const std::string_view trimmed = Trimmed(ContentOf(line));
    if (trimmed.empty() || trimmed.front() == COMMENT)
        return false;
    const std::size_t separator = trimmed.find(SEPARATOR);
    if (separator == std::string_view::npos)
        return false;
    key = Trimmed(trimmed.substr(0, separator));
    value = Trimmed(trimmed.substr(separator + 1));
    return true;
}

bool SetsKey(std::string_view line, std::string_view key)
{
    std::string_view lineKey;
    std::string_view value;
    return Split(line, lineKey, value) && lineKey == key;
}

// A line without its line end, which the file then gives it.
std::string SetLine(std::string_view key, std::string_view value)
{
    std::string line(key);
    line += SEPARATOR;
    line += value;
    return line;
}

} // namespace

ChoicesFile ChoicesFile::FromText(std::string_view text)
{
    ChoicesFile file;
    std::size_t crlf = 0;
    std::size_t lf = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find(LINE_FEED, start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        const std::string &line = file.m_lines.emplace_back(text.substr(start, next - start));
        const std::string_view lineEnd = EndOf(line);
        crlf += lineEnd == CRLF_END || lineEnd == CR_END;
        lf += lineEnd == LF_END;
        start = next;
    }
    // Taken from the file as read: lines dropped later do not change it.
    file.m_lineEnd = crlf > lf ? CRLF_END : LF_END;
    return file;
}

std::string ChoicesFile::Text() const
{
    std::string text;
    for (const std::string &line : m_lines) {
        text += line;
        const std::string_view end = EndOf(line);
        if (end.empty())
            text += m_lineEnd;
        else if (end == CR_END)
            text += LINE_FEED;
    }
    return text;
}

std::optional<ChoicesFile::Entry> ChoicesFile::Value(std::string_view key) const
{
    for (std::size_t i = m_lines.size(); i-- > 0;) {
        std::string_view lineKey;
        std::string_view value;
        if (Split(m_lines[i], lineKey, value) && lineKey == key)
            return Entry{std::string(value), static_cast<int>(i + 1)};
    }
    return std::nullopt;
}

void ChoicesFile::SetValue(std::string_view key, std::string_view value, Readable readable)
{
    const std::optional<Entry> entry = Value(key);
    if (entry && readable(entry->value)) {
        // A line that already says it is left as the user wrote it.
        if (entry->value != value) {
            std::string &line = m_lines[static_cast<std::size_t>(entry->line - 1)];
            line = SetLine(key, value) + std::string(EndOf(line));
        }
        return;
    }
    m_lines.push_back(SetLine(key, value));
}

void ChoicesFile::Remove(std::string_view key)
{
    std::erase_if(m_lines, [key](const std::string &line) { return SetsKey(line, key); });
}

std::string ChoicesPath()
{
    return AppDataPath(CHOICES_FILE_SUFFIX).value_or(std::string());
}

std::optional<ChoicesFile> LoadChoicesFile(std::string &why)
{
    why.clear();
    const std::optional<std::string> path = AppDataPath(CHOICES_FILE_SUFFIX);
    if (!path)
        return ChoicesFile();
    const SmallFile read = ReadSmallFile(*path, CHOICES_FILE_LIMIT);
    if (read.missing)
        return ChoicesFile();
    if (!read.bytes) {
        why = read.why;
        return std::nullopt;
    }
    return ChoicesFile::FromText(*read.bytes);
}

std::string ChoicesReadProblemLine(std::string_view why)
{
    return "selenar: cannot read " + PrintableText(ChoicesPath()) + ": " + std::string(why) + "\n";
}

bool SaveChoicesFile(const ChoicesFile &file, SaveError &error) noexcept
{
    try {
        const std::string text = file.Text();
        if (text.size() > CHOICES_FILE_LIMIT) {
            error = {ChoicesPath(), SettingsError::TooLongToKeep, {}};
            return false;
        }
        // The user's own lines: a half-done write in place must not lose them.
        return SaveAppDataFile(CHOICES_FILE_SUFFIX, SETTINGS_FOLDER_SUFFIX,
                               std::span(reinterpret_cast<const unsigned char *>(text.data()), text.size()),
                               HalfWritten::Restored, error);
    } catch (...) {
        error.reason = std::make_error_code(std::errc::not_enough_memory);
        return false;
    }
}

bool SaveChoices(const Choices &choices, ChoicesMade made, ChoicesFile::Readable placeReadable,
                 SaveError &error) noexcept
{
    try {
        // The file as it is now, not as it was at the start: what the user or
        // a second window wrote meanwhile stays.
        std::string why;
        std::optional<ChoicesFile> file = LoadChoicesFile(why);
        if (!file) {
            error = {ChoicesPath(), SettingsError::NotReadWhole, why};
            return false;
        }
        WriteChoices(*file, choices, made, placeReadable);
        return SaveChoicesFile(*file, error);
    } catch (...) {
        error.reason = std::make_error_code(std::errc::not_enough_memory);
        return false;
    }
}

Choices ReadChoices(const ChoicesFile &file, const std::string &path, std::vector<std::string> &problems)
{
    Choices choices;
    if (const auto sky = file.Value(SKY_KEY)) {
        if (SkyReadable(sky->value))
            choices.sky = sky->value == SKY_ON;
        else
            problems.push_back(ChoicesProblemLine(path, sky->line, "sky is " + QuotedArgument(sky->value) +
                                                                     ", not 0 or 1; the view stays the usual one"));
    }
    if (const auto place = file.Value(PLACE_KEY)) {
        if (!place->value.empty())
            choices.place = place->value;
        else
            problems.push_back(ChoicesProblemLine(path, place->line, "place is empty; the time zone's place is used"));
    }
    return choices;
}

void WriteChoices(ChoicesFile &file, const Choices &choices, ChoicesMade made, ChoicesFile::Readable placeReadable)
{
    if (made.sky)
        file.SetValue(SKY_KEY, choices.sky ? SKY_ON : SKY_OFF, SkyReadable);
    if (!made.place)
        return;
    if (choices.place)
        file.SetValue(PLACE_KEY, *choices.place, placeReadable);
    else
        // Also a line the program cannot read goes: left, it would be said
        // as a problem on every run of the command line.
        file.Remove(PLACE_KEY);
}

std::string ChoicesProblemLine(const std::string &path, int line, std::string_view why)
{
    return "selenar: " + PrintableText(path) + ":" + std::to_string(line) + ": " + std::string(why) + "\n";
}
