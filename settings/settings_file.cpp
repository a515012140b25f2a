// SPDX-License-Identifier: MIT
// The settings file, read and written with POSIX calls in explicit little-endian order.
#include "settings/settings_file.h"

#include <array>
#include <cerrno>
#include <climits>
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
// The new file is made beside the one it replaces, so that the final rename
// never crosses a file system, and hidden, so that a leftover from a crash
// stays out of sight: ".info.dat.XXXXXX" for "info.dat".
constexpr std::string_view TEMPORARY_NAME_PREFIX = ".";
constexpr std::string_view TEMPORARY_NAME_SUFFIX = ".XXXXXX";
// Per-user settings: nobody else needs to look into the folder.
constexpr mode_t SETTINGS_FOLDER_MODE = 0700;
// The permission bits a replacement takes over from the file it replaces.
constexpr mode_t PERMISSION_BITS = 07777;
// As many links as the kernel follows in one path.
constexpr int MAX_LINKS_FOLLOWED = 40;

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

// Up to `size` bytes; fewer when writing fails part of the way.
std::size_t WriteUpTo(int fd, const unsigned char *data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t count = ::write(fd, data + done, size - done);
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
    return WriteUpTo(fd, data, size) == size;
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here is not worth reporting as a failed save.
void SyncFolder(const std::string &folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen())
        (void)::fsync(dir.Get());
}

// The folder part of an absolute path, with its closing slash.
std::string FolderOf(const std::string &path)
{
    return path.substr(0, path.rfind('/') + 1);
}

// The path with the symbolic links at its end followed: the file that saving
// has to replace. When the last link leads to nothing yet, that is where the
// file will be. std::nullopt for a loop, a chain too long or a link that cannot
// be read.
std::optional<std::string> FollowLinks(std::string path)
{
    for (int followed = 0; followed <= MAX_LINKS_FOLLOWED; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return errno == ENOENT ? std::optional<std::string>(path) : std::nullopt;
        if (!S_ISLNK(info.st_mode))
            return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length <= 0 || static_cast<std::size_t>(length) >= target.size())
            return std::nullopt;
        target.resize(static_cast<std::size_t>(length));
        // A relative target starts from the folder that holds the link.
        path = target.front() == '/' ? target : FolderOf(path) + target;
    }
    return std::nullopt;
}

// Taking away the owner's write permission is how a user marks a file not to
// be changed; the mark holds for root too, who could open the file anyway.
// Whether anybody else may write it is the kernel's to say, as it would be
// when opening the file for writing.
bool MayReplace(const std::string &path, const struct stat &info)
{
    return (info.st_mode & S_IWUSR) != 0 && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

void TakeOverOwner(int fd, const struct stat &previous)
{
    if (previous.st_uid == ::geteuid() && previous.st_gid == ::getegid())
        return;
    // Only root may give a file to someone else; for anybody else the new
    // file stays their own, which is no reason to give up the save.
    [[maybe_unused]] const int result = ::fchown(fd, previous.st_uid, previous.st_gid);
}

// Writes the record into a new file beside `target` and renames it over the
// target, so that a crash or a full disk can never leave a shortened file
// behind. The new file takes over the previous one's permission bits, and its
// owner and group where the system allows.
bool ReplaceFile(const std::string &target, const struct stat *previous, const SettingsBytes &bytes)
{
    const std::string folder = FolderOf(target);
    std::string temporary = folder + std::string(TEMPORARY_NAME_PREFIX) + target.substr(folder.size())
                          + std::string(TEMPORARY_NAME_SUFFIX);

    // Fails when the folder is missing: saving never creates it.
    UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.IsOpen())
        return false;

    bool written = true;
    if (previous != nullptr) {
        // The owner first: giving a file away clears its set-id bits.
        TakeOverOwner(file.Get(), *previous);
        written = ::fchmod(file.Get(), previous->st_mode & PERMISSION_BITS) == 0;
    }
    written = written && WriteAll(file.Get(), bytes.data(), bytes.size()) && ::fsync(file.Get()) == 0;
    written = file.Close() && written;
    if (!written || std::rename(temporary.c_str(), target.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    SyncFolder(folder);
    return true;
}

// A file with several hard links keeps all its names only when it is written
// where it is: a rename would give this one name a new file and leave the
// others on the old one. The room for the record is claimed before a byte
// changes, so a full disk leaves the file as it was. A record that still goes
// in only in part is not left over the old one, where it would load as a
// mixture of both: the file is emptied, and the next start takes the defaults.
bool WriteInPlace(const std::string &path, const struct stat &checked, const SettingsBytes &bytes)
{
    UniqueFd file(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK));
    if (!file.IsOpen())
        return false;
    // Only the file that was looked at: one put in its place since then is
    // not known to be ours to change.
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0 || info.st_dev != checked.st_dev || info.st_ino != checked.st_ino)
        return false;
    const auto size = static_cast<off_t>(bytes.size());
    if (::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && (errno == ENOSPC || errno == EDQUOT))
        return false;
    const std::size_t done = WriteUpTo(file.Get(), bytes.data(), bytes.size());
    if (done != bytes.size()) {
        if (done > 0)
            (void)::ftruncate(file.Get(), 0);
        return false;
    }
    // Bytes past the record are cut off, as a replacement would drop them.
    const bool written = ::ftruncate(file.Get(), size) == 0 && ::fsync(file.Get()) == 0;
    return file.Close() && written;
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
        const std::optional<std::string> path = AppDataPath(SETTINGS_FILE_SUFFIX);
        if (!path)
            return false;
        // A link at info.dat, as a user who keeps the file among other dotfiles
        // makes, stays a link: the file it leads to is the one replaced.
        const std::optional<std::string> target = FollowLinks(*path);
        if (!target)
            return false;
        struct stat existing {};
        const bool exists = ::lstat(target->c_str(), &existing) == 0;
        if (!exists && errno != ENOENT)
            return false;

        const SettingsBytes bytes = EncodeSettings(settings);
        if (!exists || !S_ISREG(existing.st_mode))
            return ReplaceFile(*target, nullptr, bytes);
        if (!MayReplace(*target, existing))
            return false;
        if (existing.st_nlink > 1)
            return WriteInPlace(*target, existing, bytes);
        return ReplaceFile(*target, &existing, bytes);
    } catch (...) {
        // Only the path strings can throw, and they are all built before any
        // file is made or opened, so nothing is left behind.
        return false;
    }
}
