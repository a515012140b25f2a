// SPDX-License-Identifier: MIT
// The settings file, read and written with POSIX calls in explicit little-endian order.
#include "settings/settings_file.h"

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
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
// Kept in the settings folder itself so that the final rename never crosses
// a file system, and hidden so that a leftover from a crash stays out of sight.
constexpr std::string_view TEMPORARY_NAME_TEMPLATE = ".info.dat.XXXXXX";
// Per-user settings: nobody else needs to look into the folder.
constexpr mode_t SETTINGS_FOLDER_MODE = 0700;

// Closes the descriptor on every way out of a function.
class UniqueFd
{
public:
    explicit UniqueFd(int fd) : m_fd(fd) {}
    UniqueFd(const UniqueFd &) = delete;
    UniqueFd &operator=(const UniqueFd &) = delete;
    ~UniqueFd() { Close(); }

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

    // The result of close matters after writing: a deferred write error may
    // only show up here.
    bool Close()
    {
        if (m_fd < 0)
            return true;
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads the values of the file one after the other; a value is handed out only
// when all its bytes are there.
class SettingsReader
{
public:
    SettingsReader(const unsigned char *data, std::size_t size) : m_data(data), m_size(size) {}

    bool ReadInt32(std::int32_t &value)
    {
        if (m_size - m_pos < INT_FIELD_WIDTH)
            return false;
        std::uint32_t bits = 0;
        for (std::size_t i = 0; i < INT_FIELD_WIDTH; ++i)
            bits |= std::uint32_t{m_data[m_pos + i]} << (BITS_PER_BYTE * i);
        // Modular conversion, so the two's-complement pattern comes back whole.
        value = static_cast<std::int32_t>(bits);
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
    return reader.ReadInt32(settings.nLeft) && reader.ReadInt32(settings.nTop)
        && reader.ReadInt32(settings.nDateFormat) && reader.ReadFlag(settings.bNorthern)
        && reader.ReadFlag(settings.bFullView) && reader.ReadInt32(settings.nVersion);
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

// Up to `size` bytes; a read error ends the data where it happened, as the end
// of the file would.
std::size_t ReadUpTo(int fd, unsigned char *data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::read(fd, data + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        done += static_cast<std::size_t>(count);
    }
    return done;
}

bool WriteAll(int fd, const unsigned char *data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::write(fd, data + done, size - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        done += static_cast<std::size_t>(count);
    }
    return true;
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here is not worth reporting as a failed save.
void SyncFolder(const std::string &folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen())
        (void)::fsync(dir.Get());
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
    const std::size_t count = ReadUpTo(file.Get(), bytes.data(), bytes.size());
    file.Close();
    SettingsReader reader(bytes.data(), count);
    return DecodeSettings(reader, settings);
}

void ApplyDefaultSettings(AppSettings &settings) noexcept
{
    // A folder that already exists, or one that cannot be made, is no concern
    // here: the save at the end of the run reports nothing either.
    if (const std::optional<std::string> folder = AppDataPath(SETTINGS_FOLDER_SUFFIX))
        (void)::mkdir(folder->c_str(), SETTINGS_FOLDER_MODE);
    settings.nDateFormat = DEFAULT_DATE_FORMAT_INDEX;
    settings.bFullView = true;
    settings.nVersion = SETTINGS_VERSION;
}

bool SaveSettings(const AppSettings &settings) noexcept
{
    try {
        const std::optional<std::string> base = AppDataPath({});
        if (!base)
            return false;
        const std::string folder = *base + std::string(SETTINGS_FOLDER_SUFFIX);
        const std::string target = *base + std::string(SETTINGS_FILE_SUFFIX);
        std::string temporary = folder + std::string(TEMPORARY_NAME_TEMPLATE);

        // Fails when the folder is missing: saving never creates it.
        UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
        if (!file.IsOpen())
            return false;

        // Write the whole record into the new file and make it durable before
        // it takes the old one's place, so a crash or a full disk can never
        // leave a shortened info.dat behind.
        const SettingsBytes bytes = EncodeSettings(settings);
        bool written = WriteAll(file.Get(), bytes.data(), bytes.size()) && ::fsync(file.Get()) == 0;
        written = file.Close() && written;
        if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
            ::unlink(temporary.c_str());
            return false;
        }
        SyncFolder(folder);
        return true;
    } catch (...) {
        // Only the path strings can throw, and they are all built before the
        // temporary file exists, so nothing is left behind.
        return false;
    }
}
