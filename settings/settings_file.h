// SPDX-License-Identifier: MIT
// The settings file: where it lives, its 18-byte layout, loading and saving.
#pragma once

#include "settings/app_data_file.h"
#include "settings/app_settings.h"
#include "settings/save_error.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view SETTINGS_FILE_SUFFIX = "/Selenar/info.dat";
inline constexpr std::size_t SETTINGS_FILE_SIZE = 18;

// Reads the fields in file order, storing each the moment it is complete.
// True only when all six were read; a short or unreadable file leaves the
// fields read so far in place. A value the window cannot have stored comes in
// range: window edges are held to FIRST_WINDOW_EDGE..LAST_WINDOW_EDGE, and a
// format index outside 0..LAST_STORED_DATE_FORMAT_INDEX becomes the default.
// When the file cannot be opened at all (also when the folder is
// undetermined), only bNorthern changes: it becomes true.
bool LoadSettings(AppSettings &settings) noexcept;

// Creates the folder "Selenar" and every missing folder above it, each readable
// by its owner only (the result is ignored), and sets nDateFormat, bFullView and
// nVersion to their defaults.
void ApplyDefaultSettings(AppSettings &settings) noexcept;

// Writes the 18 bytes of the record as the settings file; false when anything
// fails. Missing folders are made as ApplyDefaultSettings makes them, so that a
// folder removed while the window is open comes back. What the user made of
// the file stays:
// - a file with one name is replaced all or nothing: the previous one stays as
//   it was unless the new one is complete; the new one keeps the old one's
//   permission bits (not the set-id and sticky bits), and its owner where the
//   system allows;
// - a symbolic link at its place stays a link, and the file it leads to is
//   saved, when that is a regular file or nothing yet;
// - anything else there (a folder, a FIFO, a device) is left alone: the save fails;
// - a file without its owner's write permission is left alone: the save fails;
// - a file with several hard links is written where it is, so that all its
//   names go on showing one file;
// - so is a file in a folder where no new file may be made beside it (a link
//   into a folder the user cannot write), when the user may write the file;
// - new files that saves killed half-way left beside it are removed once they
//   are a minute old.
bool SaveSettings(const AppSettings &settings) noexcept;

// The same, telling which file failed and why.
bool SaveSettings(const AppSettings &settings, SaveError &error) noexcept;
