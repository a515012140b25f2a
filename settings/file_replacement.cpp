// SPDX-License-Identifier: MIT
// Folders, links, the rename that replaces a file all or nothing, the write in
// place for hard links, and the sweep of temporaries that crashed saves left.
#include "settings/file_replacement.h"

#include "files/regular_file.h"
#include "settings/file_calls.h"
#include "settings/file_io.h"
#include "settings/save_error.h"
#include "settings/unique_fd.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string_view>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace
{

// The new file is made beside the one it replaces, so that the final rename
// never crosses a file system, and hidden, so that a leftover from a crash
// stays out of sight: ".info.dat.XXXXXX" for "info.dat".
constexpr std::string_view TEMPORARY_NAME_PREFIX = ".";
constexpr std::string_view TEMPORARY_NAME_SUFFIX = ".XXXXXX";
// What mkostemp puts in place of each X.
constexpr char TEMPLATE_LETTER = 'X';
// A save takes milliseconds; a temporary this old belongs to no save still running.
constexpr std::time_t STALE_AFTER_SECONDS = 60;
// Per-user settings: nobody else needs to look into the folders we make.
constexpr mode_t FOLDER_MODE = 0700;
// The permission bits a replacement takes over from the file it replaces. A
// set-id or sticky bit on a settings file can only be a mistake, and one that
// a new file made by root would turn into a hazard.
constexpr mode_t PERMISSION_BITS = 0777;
// As many links as the kernel follows in one path.
constexpr int MAX_LINKS_FOLLOWED = 40;

std::error_code ErrorOf(int value)
{
    return {value, std::generic_category()};
}

// The folder part of an absolute path, with its closing slash.
std::string FolderOf(const std::string &path)
{
    return path.substr(0, path.rfind('/') + 1);
}

std::string TemporaryNameFor(const std::string &target)
{
    const std::string folder = FolderOf(target);
    return folder + std::string(TEMPORARY_NAME_PREFIX) + target.substr(folder.size())
         + std::string(TEMPORARY_NAME_SUFFIX);
}

bool IsAsciiLetterOrDigit(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Whether `candidate` is a name TemporaryNameFor gives for a file called `name`.
bool IsTemporaryName(std::string_view candidate, std::string_view name)
{
    if (candidate.size() != TEMPORARY_NAME_PREFIX.size() + name.size() + TEMPORARY_NAME_SUFFIX.size()
        || !candidate.starts_with(TEMPORARY_NAME_PREFIX)
        || candidate.substr(TEMPORARY_NAME_PREFIX.size(), name.size()) != name)
        return false;
    const std::string_view tail = candidate.substr(TEMPORARY_NAME_PREFIX.size() + name.size());
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const bool fits = TEMPORARY_NAME_SUFFIX[i] == TEMPLATE_LETTER ? IsAsciiLetterOrDigit(tail[i])
                                                                      : tail[i] == TEMPORARY_NAME_SUFFIX[i];
        if (!fits)
            return false;
    }
    return true;
}

// Makes the rename itself durable. The new file is already in place, so a
// failure here is not worth reporting as a failed save.
void SyncFolder(const std::string &folder)
{
    UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.IsOpen())
        (void)SettingsFileCallsInUse().fsync(dir.Get());
}

void TakeOverOwner(int fd, const struct stat &previous)
{
    if (previous.st_uid == ::geteuid() && previous.st_gid == ::getegid())
        return;
    // Only root may give a file to someone else; for anybody else the new
    // file stays their own, which is no reason to give up the save.
    [[maybe_unused]] const int result = ::fchown(fd, previous.st_uid, previous.st_gid);
}

// Puts back the bytes a failed write changed: the first `done` bytes, of
// which `old` holds those the file had, and the length it had.
bool PutBack(int fd, std::span<const unsigned char> old, off_t oldSize, std::size_t done)
{
    std::size_t restored = 0;
    if (WriteAt(fd, old.first(std::min(done, old.size())), 0, restored))
        return false;
    return static_cast<off_t>(done) <= oldSize || ::ftruncate(fd, oldSize) == 0;
}

} // namespace

std::error_code MakeFolders(const std::string &folder)
{
    std::string path = folder;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    if (::mkdir(path.c_str(), FOLDER_MODE) == 0)
        return {};
    int error = errno;
    if (error == ENOENT) {
        const std::size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash == 0)
            return ErrorOf(ENOENT);
        if (const std::error_code parent = MakeFolders(path.substr(0, slash)))
            return parent;
        if (::mkdir(path.c_str(), FOLDER_MODE) == 0)
            return {};
        error = errno;
    }
    if (error != EEXIST)
        return ErrorOf(error);
    // Also a folder another instance made a moment ago.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        return LastError();
    return S_ISDIR(info.st_mode) ? std::error_code() : ErrorOf(ENOTDIR);
}

std::error_code FollowLinks(std::string &path)
{
    for (int followed = 0; followed <= MAX_LINKS_FOLLOWED; ++followed) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0)
            return errno == ENOENT ? std::error_code() : LastError();
        if (!S_ISLNK(info.st_mode))
            return {};
        std::string target(PATH_MAX, '\0');
        const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
        if (length < 0)
            return LastError();
        if (length == 0 || static_cast<std::size_t>(length) >= target.size())
            return ErrorOf(length == 0 ? ENOENT : ENAMETOOLONG);
        target.resize(static_cast<std::size_t>(length));
        // A relative target starts from the folder that holds the link.
        path = target.front() == '/' ? target : FolderOf(path) + target;
    }
    return ErrorOf(ELOOP);
}

void RemoveStaleTemporaries(const std::string &target)
{
    const std::string folder = FolderOf(target);
    const std::string name = target.substr(folder.size());
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir)
        return;
    // A link may lead into a folder shared with others, such as /tmp: there,
    // as the sticky bit says, only our own files are ours to remove, even for root.
    struct stat folderInfo {};
    if (::fstat(::dirfd(dir.get()), &folderInfo) != 0)
        return;
    const bool shared = (folderInfo.st_mode & S_ISVTX) != 0;
    const std::time_t staleBefore = std::time(nullptr) - STALE_AFTER_SECONDS;
    while (const dirent *entry = ::readdir(dir.get())) {
        if (!IsTemporaryName(entry->d_name, name))
            continue;
        // Never through a link, and never a folder or anything but what a save makes.
        struct stat info {};
        if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0
            || !S_ISREG(info.st_mode) || info.st_mtime >= staleBefore || (shared && info.st_uid != ::geteuid()))
            continue;
        (void)::unlinkat(::dirfd(dir.get()), entry->d_name, 0);
    }
}

std::error_code ReplaceFile(const std::string &target, const struct stat *previous,
                            std::span<const unsigned char> bytes, HalfWritten halfWritten)
{
    // Built first: nothing may fail for want of memory once the new file exists.
    const std::string folder = FolderOf(target);
    std::string temporary = TemporaryNameFor(target);
    UniqueFd file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file.IsOpen()) {
        // A link may lead to a file the user may write in a folder they may
        // not (a shared or read-only-folder location): nothing can be made
        // beside it, but the file itself can still be written where it is.
        const int error = errno;
        if (previous != nullptr && (error == EACCES || error == EPERM || error == EROFS))
            return WriteInPlace(target, *previous, bytes, halfWritten);
        return ErrorOf(error);
    }

    std::error_code error;
    if (previous != nullptr) {
        // The owner first: giving a file away clears its set-id bits.
        TakeOverOwner(file.Get(), *previous);
        if (::fchmod(file.Get(), previous->st_mode & PERMISSION_BITS) != 0)
            error = LastError();
    }
    std::size_t done = 0;
    if (!error)
        error = WriteAt(file.Get(), bytes, 0, done);
    if (!error && SettingsFileCallsInUse().fsync(file.Get()) != 0)
        error = LastError();
    if (!file.Close() && !error)
        error = LastError();
    if (!error && SettingsFileCallsInUse().rename(temporary.c_str(), target.c_str()) != 0)
        error = LastError();
    if (error) {
        ::unlink(temporary.c_str());
        return error;
    }
    SyncFolder(folder);
    return {};
}

// The room for the record is claimed before a byte changes, so a full disk
// usually leaves the file as it was. A record that still goes in only in part
// is not left over the old one, where it would load as a mixture of both: the
// old bytes are written back. Where even that fails, info.dat is emptied, so
// that the next start takes the defaults, and the user's own lines are given
// their old bytes once more before the file is left as the device has it.
std::error_code WriteInPlace(const std::string &path, const struct stat &checked,
                             std::span<const unsigned char> bytes, HalfWritten halfWritten)
{
    constexpr int OPEN_FLAGS = O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK;
    int fd = ::open(path.c_str(), O_RDWR | OPEN_FLAGS);
    // A file its owner may write but not read can still be saved; only the
    // way back after a failed write is lost.
    const bool readable = fd >= 0;
    if (!readable && errno == EACCES && halfWritten == HalfWritten::Emptied)
        fd = ::open(path.c_str(), O_WRONLY | OPEN_FLAGS);
    UniqueFd file(fd);
    if (!file.IsOpen())
        return LastError();
    // Only the file that was looked at: one put in its place since then is
    // not known to be ours to change.
    struct stat info {};
    if (::fstat(file.Get(), &info) != 0)
        return LastError();
    if (info.st_dev != checked.st_dev || info.st_ino != checked.st_ino)
        return SettingsError::ReplacedMeanwhile;
    const auto size = static_cast<off_t>(bytes.size());
    if (::fallocate(file.Get(), FALLOC_FL_KEEP_SIZE, 0, size) != 0 && (errno == ENOSPC || errno == EDQUOT))
        return LastError();

    // The bytes a write of the record can change.
    std::vector<unsigned char> old(static_cast<std::size_t>(std::min(info.st_size, size)));
    std::size_t got = 0;
    const std::error_code readError = readable ? ReadUpTo(file.Get(), old, got) : std::error_code();
    const bool oldKnown = readable && !readError && got == old.size();
    if (!oldKnown && halfWritten == HalfWritten::Restored) {
        // Not one byte is changed without the way back.
        return readError ? readError : std::error_code(SettingsError::ReplacedMeanwhile);
    }
    std::size_t done = 0;
    if (const std::error_code error = WriteAt(file.Get(), bytes, 0, done)) {
        if (done > 0 && !(oldKnown && PutBack(file.Get(), old, info.st_size, done))) {
            // The last resort; whether or not it works, the write's own
            // error is the one to report.
            [[maybe_unused]] const bool lastResort = halfWritten == HalfWritten::Emptied
                                                       ? ::ftruncate(file.Get(), 0) == 0
                                                       : PutBack(file.Get(), old, info.st_size, done);
        }
        return error;
    }
    // Bytes past the record are cut off, as a replacement would drop them.
    if (::ftruncate(file.Get(), size) != 0 || SettingsFileCallsInUse().fsync(file.Get()) != 0)
        return LastError();
    return file.Close() ? std::error_code() : LastError();
}
