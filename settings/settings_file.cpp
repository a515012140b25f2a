// SPDX-License-Identifier: MIT
// The settings file, read and written with POSIX calls in explicit little-endian order.
#include "settings/settings_file.h"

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

constexpr std::string_view HOME_CONFIG_SUFFIX = "/.config";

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

// The variable's value without trailing slashes, when it names an absolute path.
std::optional<std::string> AbsoluteFolderFrom(const char *variable)
{
    const char *value = std::getenv(variable);
    if (value == nullptr || value[0] != '/')
        return std::nullopt;
    std::string folder(value);
    while (!folder.empty() && folder.back() == '/')
        folder.pop_back();
    return folder;
}

// Only a regular file counts as the settings file. O_NONBLOCK keeps a FIFO
// standing in its place from stalling the start until some writer appears.
int OpenSettingsFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Writes the record as `target`, which the links at the settings file's place
// lead to. A link to /dev/null is how a user stops a program from saving: only
// a regular file, or a name nothing stands at yet, is ever written.
std::error_code ReplaceTarget(const std::string &target, const SettingsBytes &bytes)
{
    struct stat existing {};
    const bool exists = ::lstat(target.c_str(), &existing) == 0;
    if (!exists && errno != ENOENT)
        return LastError();
    if (exists && S_ISDIR(existing.st_mode))
        return std::make_error_code(std::errc::is_a_directory);
    if (exists && !S_ISREG(existing.st_mode))
        return SettingsError::NotARegularFile;
    // Taking away the owner's write permission is how a user marks a file not
    // to be changed; the mark holds for root too, who could open it anyway.
    // Beyond that the folder decides: a file root left behind in the user's
    // own folder is replaced as the folder allows.
    if (exists && (existing.st_mode & S_IWUSR) == 0)
        return SettingsError::MarkedReadOnly;
    RemoveStaleTemporaries(target);
    if (!exists)
        return ReplaceFile(target, nullptr, bytes);
    if (existing.st_nlink > 1)
        return WriteInPlace(target, existing, bytes);
    return ReplaceFile(target, &existing, bytes);
}

} // namespace

std::optional<std::string> AppDataPath(std::string_view suffix) noexcept
{
    try {
        std::optional<std::string> folder = AbsoluteFolderFrom("XDG_CONFIG_HOME");
        if (!folder) {
            folder = AbsoluteFolderFrom("HOME");
            if (!folder)
                return std::nullopt;
            folder->append(HOME_CONFIG_SUFFIX);
        }
        folder->append(suffix);
        return folder;
    } catch (...) {
        // Out of memory: a path we could not build is as good as undetermined.
        return std::nullopt;
    }
}

bool LoadSettings(AppSettings &settings) noexcept
{
    const std::optional<std::string> path = AppDataPath(SETTINGS_FILE_SUFFIX);
    UniqueFd file(path ? OpenSettingsFile(*path) : -1);
    if (!file.IsOpen()) {
        settings.bNorthern = true;
        return false;
    }
    // Bytes past the record are never looked at.
    SettingsBytes bytes{};
    const std::size_t count = ReadUpTo(file.Get(), bytes);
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

bool SaveSettings(const AppSettings &settings, std::FILE *report) noexcept
{
    SaveError error;
    if (SaveSettings(settings, error))
        return true;
    if (report == nullptr)
        return false;
    try {
        (void)std::fputs(SaveErrorLine(error).c_str(), report);
    } catch (...) {
        // Out of memory for one line: the save has failed all the same.
    }
    return false;
}

bool SaveSettings(const AppSettings &settings, SaveError &error) noexcept
{
    error = {};
    try {
        const std::optional<std::string> path = AppDataPath(SETTINGS_FILE_SUFFIX);
        const std::optional<std::string> folder = AppDataPath(SETTINGS_FOLDER_SUFFIX);
        if (!path || !folder) {
            error.reason = SettingsError::UndeterminedFolder;
            return false;
        }
        error.file = *path;
        // Also a folder removed while the window was open comes back.
        if ((error.reason = MakeFolders(*folder)))
            return false;
        // A link at info.dat, as a user who keeps the file among other dotfiles
        // makes, stays a link: the file it leads to is the one replaced.
        std::string target = *path;
        if ((error.reason = FollowLinks(target)))
            return false;
        error.file = target;
        error.reason = ReplaceTarget(target, EncodeSettings(settings));
        return !error.reason;
    } catch (...) {
        // Out of memory for a path or the old bytes: every allocation comes
        // before a new file is made or an old one changed, so nothing is lost.
        error.reason = std::make_error_code(std::errc::not_enough_memory);
        return false;
    }
}
