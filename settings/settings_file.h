// SPDX-License-Identifier: MIT
// The settings file: where it lives, its 18-byte layout, loading and saving.
#pragma once

#include "settings/app_settings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::string_view SETTINGS_FOLDER_SUFFIX = "/Selenar/";
inline constexpr std::string_view SETTINGS_FILE_SUFFIX = "/Selenar/info.dat";
inline constexpr std::size_t SETTINGS_FILE_SIZE = 18;

// The per-user application-data folder followed by the suffix, unchanged.
// The folder is $XDG_CONFIG_HOME, else $HOME/.config; only an absolute value
// counts, and trailing slashes are dropped so the suffix supplies the one
// separator. std::nullopt when neither variable gives an absolute folder:
// nothing may then be read from or written to any path.
std::optional<std::string> AppDataPath(std::string_view suffix) noexcept;

// Reads the fields in file order, storing each the moment it is complete.
// True only when all six were read; a short or unreadable file leaves the
// fields read so far in place. When the file cannot be opened at all (also
// when the folder is undetermined), only bNorthern changes: it becomes true.
bool LoadSettings(AppSettings &settings) noexcept;

// Creates the last folder level "Selenar" (not its parents; the result is
// ignored) and sets nDateFormat, bFullView and nVersion to their defaults.
void ApplyDefaultSettings(AppSettings &settings) noexcept;

// Writes the 18 bytes of the record as the settings file; false when anything
// fails, and never creates the folder. What the user made of the file stays:
// - a file with one name is replaced all or nothing: the previous one stays as
//   it was unless the new one is complete; the new one keeps the old one's
//   permission bits, and its owner where the system allows;
// - a symbolic link at its place stays a link, and the file it leads to is saved;
// - a file without its owner's write permission is left alone: the save fails;
// - a file with several hard links is written where it is, so that all its
//   names go on showing one file.
bool SaveSettings(const AppSettings &settings) noexcept;
