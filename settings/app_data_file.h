// SPDX-License-Identifier: MIT
// The program's files in the user's application-data folder: where they live,
// reading one, and saving one without losing what the user made of it.
#pragma once

#include "settings/file_replacement.h"
#include "settings/save_error.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The program's own folder there, which holds all its files.
inline constexpr std::string_view SETTINGS_FOLDER_SUFFIX = "/Selenar/";

// The per-user application-data folder followed by the suffix, unchanged.
// The folder is $XDG_CONFIG_HOME, else $HOME/.config; only an absolute value
// counts, and trailing slashes are dropped so the suffix supplies the one
// separator. std::nullopt when neither variable gives an absolute folder:
// nothing may then be read from or written to any path.
std::optional<std::string> AppDataPath(std::string_view suffix) noexcept;

// Writes the bytes as the file at AppDataPath(fileSuffix), making the folder at
// AppDataPath(folderSuffix) and those above it as needed; false, saying which
// file and why in `error`, when anything fails. What the user made of the file
// stays: a file with one name is replaced all or nothing, keeping its
// permission bits and owner where the system allows; a symbolic link stays a
// link and the file it leads to is saved; anything but a regular file is left
// alone, and so is a file without its owner's write permission; a file with
// several hard links is written where it is, and `halfWritten` says what a
// write there that fails half-way leaves when the old bytes do not go back.
bool SaveAppDataFile(std::string_view fileSuffix, std::string_view folderSuffix, std::span<const unsigned char> bytes,
                     HalfWritten halfWritten, SaveError &error) noexcept;
