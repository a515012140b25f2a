// SPDX-License-Identifier: MIT
// The settings file, read and written with POSIX calls in explicit little-endian order.
#include "settings/settings_file.h"

#include "files/regular_file.h"
#include "settings/app_data_file.h"
#include "settings/file_io.h"
#include "settings/file_replacement.h"
#include "settings/unique_fd.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

using SettingsBytes = std::array<unsigned char, SETTINGS_FILE_SIZE>;

constexpr std::size_t INT_FIELD_WIDTH = 4;
constexpr std::size_t FLAG_FIELD_WIDTH = 1;
constexpr int BITS_PER_BYTE = 8;
// Six fields: three int32, two flag bytes, and the stamp last.
static_assert(4 * INT_FIELD_WIDTH + 2 * FLAG_FIELD_WIDTH == SETTINGS_FILE_SIZE);

constexpr unsigned char FLAG_TRUE = 1;
constexpr unsigned char FLAG_FALSE = 0;

// A value the window cannot have stored is brought into range as it is read,
// so that no arithmetic on it can overflow. A window edge past what a display
// holds becomes the nearest edge it holds, which is still on no desktop: the
// window is centred as before. A format index outside the ten format commands
// shows the pattern of the default index, and becomes that index.
std::int32_t EdgeInRange(std::int32_t edge)
{
    return std::clamp(edge, FIRST_WINDOW_EDGE, LAST_WINDOW_EDGE);
}

std::int32_t DateFormatInRange(std::int32_t index)
{
    return index >= 0 && index <= LAST_STORED_DATE_FORMAT_INDEX ? index : DEFAULT_DATE_FORMAT;
}

std::int32_t AnyValue(std::int32_t value)
{
    return value;
}

// Reads the values of the file one after the other; a value is handed out only
// when all its bytes are there.
class SettingsReader
{
public:
    SettingsReader(const unsigned char *data, std::size_t size) : m_data(data), m_size(size) {}

    bool ReadInt32(std::int32_t &value, std::int32_t (*inRange)(std::int32_t))
    {
        if (m_size - m_pos < INT_FIELD_WIDTH)
            return false;
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < INT_FIELD_WIDTH; ++i)
            bits |= std::uint32_t{m_data[m_pos + i]} << (BITS_PER_BYTE * i);
        // Modular conversion, so the two's-complement pattern comes back whole.
        value = inRange(static_cast<std::int32_t>(bits));
        m_pos += INT_FIELD_WIDTH;
        return true;
    }

    bool ReadFlag(bool &value)
    {
        if (m_size - m_pos < FLAG_FIELD_WIDTH)
            return false;
        value = m_data[m_pos] != FLAG_FALSE;
        m_pos += FLAG_FIELD_WIDTH;
        return true;
    }

private:
    const unsigned char *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

class SettingsWriter
{
public:
    explicit SettingsWriter(SettingsBytes &bytes) : m_bytes(bytes) {}

    void WriteInt32(std::int32_t value)
    {
        const auto bits = static_cast<std::uint32_t>(value);
        for (std::size_t i = 0; i < INT_FIELD_WIDTH; ++i)
            m_bytes[m_pos + i] = static_cast<unsigned char>(bits >> (BITS_PER_BYTE * i));
        m_pos += INT_FIELD_WIDTH;
    }

    void WriteFlag(bool value)
    {
        m_bytes[m_pos] = value ? FLAG_TRUE : FLAG_FALSE;
        m_pos += FLAG_FIELD_WIDTH;
    }

private:
    SettingsBytes &m_bytes;
    std::size_t m_pos = 0;
};

// The && chain stops at the first incomplete value, so every field before it
// has already been stored and every field after it is untouched.
bool DecodeSettings(SettingsReader &reader, AppSettings &settings)
{
    return reader.ReadInt32(settings.nLeft, EdgeInRange) && reader.ReadInt32(settings.nTop, EdgeInRange)
        && reader.ReadInt32(settings.nDateFormat, DateFormatInRange) && reader.ReadFlag(settings.bNorthern)
        && reader.ReadFlag(settings.bFullView) && reader.ReadInt32(settings.nVersion, AnyValue);
}

SettingsBytes EncodeSettings(const AppSettings &settings)
{
    SettingsBytes bytes{};
    SettingsWriter writer(bytes);
    writer.WriteInt32(settings.nLeft);
    writer.WriteInt32(settings.nTop);
    writer.WriteInt32(settings.nDateFormat);
    writer.WriteFlag(settings.bNorthern);
    writer.WriteFlag(settings.bFullView);
    writer.WriteInt32(settings.nVersion);
    return bytes;
}

} // namespace

bool LoadSettings(AppSettings &settings) noexcept
{
    const std::optional<std::string> path = AppDataPath(SETTINGS_FILE_SUFFIX);
    UniqueFd file(path ? OpenRegularFile(*path) : -1);
    if (!file.IsOpen()) {
        settings.bNorthern = true;
        return false;
    }
    // Bytes past the record are never looked at.
    SettingsBytes bytes{};
    std::size_t count = 0;
    // A file that cannot be read is one that gives no settings.
    if (ReadUpTo(file.Get(), bytes, count))
        count = 0;
    file.Close();
    SettingsReader reader(bytes.data(), count);
    return DecodeSettings(reader, settings);
}

void ApplyDefaultSettings(AppSettings &settings) noexcept
{
    // A folder that cannot be made is no concern here: the save at the end of
    // the run tries again, and says why when it fails.
    if (const std::optional<std::string> folder = AppDataPath(SETTINGS_FOLDER_SUFFIX))
        (void)MakeFolders(*folder);
    settings.nDateFormat = DEFAULT_DATE_FORMAT;
    settings.bFullView = true;
    settings.nVersion = SETTINGS_VERSION;
}

bool SaveSettings(const AppSettings &settings) noexcept
{
    SaveError ignored;
    return SaveSettings(settings, ignored);
}

bool SaveSettings(const AppSettings &settings, SaveError &error) noexcept
{
    // A mixture of two records is worse than none: a half-written one is emptied.
    return SaveAppDataFile(SETTINGS_FILE_SUFFIX, SETTINGS_FOLDER_SUFFIX, EncodeSettings(settings),
                           HalfWritten::Emptied, error);
}
