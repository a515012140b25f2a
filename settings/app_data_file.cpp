// SPDX-License-Identifier: MIT
// The program's files in the user's application-data folder: where they live,
// reading one, and saving one without losing what the user made of it.
#include "settings/app_data_file.h"

#include "settings/file_io.h"
#include "settings/file_replacement.h"

#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

constexpr std::string_view HOME_CONFIG_SUFFIX = "/.config";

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

// Writes the bytes as `target`, which the links at the file's place
// lead to. A link to /dev/null is how a user stops a program from saving: only
// a regular file, or a name nothing stands at yet, is ever written.
std::error_code ReplaceTarget(const std::string &target, std::span<const unsigned char> bytes,
                              HalfWritten halfWritten)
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
        return ReplaceFile(target, nullptr, bytes, halfWritten);
    if (existing.st_nlink > 1)
        return WriteInPlace(target, existing, bytes, halfWritten);
    return ReplaceFile(target, &existing, bytes, halfWritten);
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

bool SaveAppDataFile(std::string_view fileSuffix, std::string_view folderSuffix, std::span<const unsigned char> bytes,
                     HalfWritten halfWritten, SaveError &error) noexcept
{
    error = {};
    try {
        const std::optional<std::string> path = AppDataPath(fileSuffix);
        const std::optional<std::string> folder = AppDataPath(folderSuffix);
        if (!path || !folder) {
            error.reason = SettingsError::UndeterminedFolder;
            return false;
        }
        error.file = *path;
        // Also a folder removed while the window was open comes back.
        if ((error.reason = MakeFolders(*folder)))
            return false;
        // A link at the file's place, as a user who keeps the file among other dotfiles
        // makes, stays a link: the file it leads to is the one replaced.
        std::string target = *path;
        if ((error.reason = FollowLinks(target)))
            return false;
        error.file = target;
        error.reason = ReplaceTarget(target, bytes, halfWritten);
        return !error.reason;
    } catch (...) {
        // Out of memory for a path or the old bytes: every allocation comes
        // before a new file is made or an old one changed, so nothing is lost.
        error.reason = std::make_error_code(std::errc::not_enough_memory);
        return false;
    }
}
