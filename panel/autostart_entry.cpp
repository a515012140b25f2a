// SPDX-License-Identifier: MIT
// The autostart entry, written and removed as the settings' files are saved.
#include "panel/autostart_entry.h"

#include "settings/app_data_file.h"

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <system_error>

#include <sys/stat.h>

namespace {

constexpr std::string_view ENTRY = "[Desktop Entry]\n"
                                   "Type=Application\n"
                                   "Name=Moon Phase in the panel\n"
                                   "Comment=Today's Moon at your place, in the panel\n"
                                   "Exec=selenar --panel\n"
                                   "Icon=selenar\n"
                                   "Terminal=false\n";

} // namespace

bool IsAutostartOn()
{
    const std::optional<std::string> path = AppDataPath(AUTOSTART_FILE_SUFFIX);
    struct stat status{};
    // lstat counts a symbolic link as present even when its target is gone; presence alone means
    // on, and the contents are not read.
    return path && ::lstat(path->c_str(), &status) == 0;
}

bool SetAutostart(bool on, SaveError &error)
{
    if (on) {
        const auto *bytes = reinterpret_cast<const unsigned char *>(ENTRY.data());
        return SaveAppDataFile(AUTOSTART_FILE_SUFFIX, AUTOSTART_FOLDER_SUFFIX, {bytes, ENTRY.size()},
                               HalfWritten::Emptied, error);
    }
    const std::optional<std::string> path = AppDataPath(AUTOSTART_FILE_SUFFIX);
    // A missing config path, or a file already gone (ENOENT), counts as success, so turning
    // autostart off twice succeeds. errno is read only when remove has failed.
    if (!path || std::remove(path->c_str()) == 0 || errno == ENOENT)
        return true;
    // errno still holds remove's failure here, since nothing runs between them; it becomes a
    // generic error code beside the path.
    error = SaveError{*path, std::error_code(errno, std::generic_category()), {}};
    return false;
}
