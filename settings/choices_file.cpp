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

// The key and value of a line, or false for a comment, a blank line or a
// line without '='.
bool Split(std::string_view line, std::string_view &key, std::string_view &value)
{
    const std::string_view trimmed = Trimmed(line);
    if (trimmed.empty() || trimmed.front() == COMMENT)
        return false;
    const std::size_t separator = trimmed.find(SEPARATOR);
    if (separator == std::string_view::npos)
        return false;
    key = Trimmed(trimmed.substr(0, separator));
    value = Trimmed(trimmed.substr(separator + 1));
    return true;
}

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
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            file.m_lines.emplace_back(text.substr(start));
            break;
        }
        file.m_lines.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return file;
}

std::string ChoicesFile::Text() const
{
    std::string text;
    for (const std::string &line : m_lines) {
        text += line;
        text += '\n';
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
        if (entry->value != value)
            m_lines[static_cast<std::size_t>(entry->line - 1)] = SetLine(key, value);
        return;
    }
    m_lines.push_back(SetLine(key, value));
}

void ChoicesFile::Remove(std::string_view key, Readable readable)
{
    std::erase_if(m_lines, [key, readable](const std::string &line) {
        std::string_view lineKey;
        std::string_view value;
        return Split(line, lineKey, value) && lineKey == key && readable(value);
    });
}

std::string ChoicesPath()
{
    return AppDataPath(CHOICES_FILE_SUFFIX).value_or(std::string());
}

bool LoadChoicesFile(ChoicesFile &file, std::string &problem)
{
    file = {};
    problem.clear();
    const std::optional<std::string> path = AppDataPath(CHOICES_FILE_SUFFIX);
    if (!path)
        return true;
    const SmallFile read = ReadSmallFile(*path, CHOICES_FILE_LIMIT);
    if (read.missing)
        return true;
    if (!read.bytes) {
        problem = "selenar: cannot read " + PrintableText(*path) + ": " + read.why + "\n";
        return false;
    }
    file = ChoicesFile::FromText(*read.bytes);
    return true;
}

bool SaveChoicesFile(const ChoicesFile &file, SaveError &error) noexcept
{
    try {
        const std::string text = file.Text();
        if (text.size() > CHOICES_FILE_LIMIT) {
            error = {ChoicesPath(), SettingsError::TooLongToKeep};
            return false;
        }
        return SaveAppDataFile(CHOICES_FILE_SUFFIX, SETTINGS_FOLDER_SUFFIX,
                               std::span(reinterpret_cast<const unsigned char *>(text.data()), text.size()), error);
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

void WriteChoices(ChoicesFile &file, const Choices &choices, ChoicesFile::Readable placeReadable)
{
    file.SetValue(SKY_KEY, choices.sky ? SKY_ON : SKY_OFF, SkyReadable);
    if (choices.place)
        file.SetValue(PLACE_KEY, *choices.place, placeReadable);
    else
        file.Remove(PLACE_KEY, placeReadable);
}

std::string ChoicesProblemLine(const std::string &path, int line, std::string_view why)
{
    return "selenar: " + PrintableText(path) + ":" + std::to_string(line) + ": " + std::string(why) + "\n";
}
