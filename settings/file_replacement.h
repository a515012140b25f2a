// SPDX-License-Identifier: MIT
// Putting a new settings file in place without losing the old one or damaging
// anything the user made of it. Each step gives the errno of what failed, or
// one of SettingsError, or nothing on success.
#pragma once

#include <span>
#include <string>
#include <system_error>

#include <sys/stat.h>

// Creates the folder and every missing folder above it, each readable by its
// owner only. An existing folder, or a link to one, is fine.
std::error_code MakeFolders(const std::string &folder);

// Replaces `path` by where the symbolic links at its end lead: the file that
// saving has to replace. When the last link leads to nothing yet, that is where
// the file will be.
std::error_code FollowLinks(std::string &path);

// Removes what saves killed half-way left beside `target`: regular files named
// as the save names its new files, not written in the last minute, so that a
// second instance saving at this moment keeps its own.
void RemoveStaleTemporaries(const std::string &target);

// What a write in place that failed half-way leaves when the old bytes do
// not go back at once.
enum class HalfWritten
{
    // An empty file: a record that would load as a mixture of old and new is
    // worse than none, which the next start takes as the defaults (info.dat).
    Emptied,
    // The old bytes, tried again: a file of the user's own lines loses them
    // when emptied (selenar.conf). Such a file is written in place only once
    // its old bytes are read; one that cannot be read is left untouched.
    Restored,
};

// Writes a new file beside `target` and renames it over the target, so that a
// crash or a full disk never leaves a shortened file. The new file takes the
// permission bits of `previous` (none of the set-id and sticky bits), and its
// owner and group where the system allows. Where no new file may be made
// beside an existing target, the target is written in place instead.
std::error_code ReplaceFile(const std::string &target, const struct stat *previous,
                            std::span<const unsigned char> bytes, HalfWritten halfWritten);

// Writes into the file where it is, for a file with several hard links, which
// a rename would part from its other names. Only the file `checked` describes
// is written. A write that fails half-way puts the old bytes back; where even
// that fails, `halfWritten` says what is left.
std::error_code WriteInPlace(const std::string &path, const struct stat &checked,
                             std::span<const unsigned char> bytes, HalfWritten halfWritten);
