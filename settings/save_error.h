// SPDX-License-Identifier: MIT
// Why a save of the settings failed, and the line that tells the user.
#pragma once

#include <string>
#include <system_error>

// The refusals of the save itself; everything else is the errno of the
// system call that failed.
enum class SettingsError
{
    UndeterminedFolder = 1,
    NotARegularFile,
    MarkedReadOnly,
    ReplacedMeanwhile,
    TooLongToKeep,
    NotReadWhole,
};

const std::error_category &SettingsErrorCategory() noexcept;
std::error_code make_error_code(SettingsError error) noexcept;

template <>
struct std::is_error_code_enum<SettingsError> : std::true_type
{
};

struct SaveError
{
    // The file the save was about to write, as far as it got: the settings
    // file, or the file its links lead to. Empty when no folder is known.
    std::string file;
    std::error_code reason;
    // Words the reason leaves to the moment: for a file not read whole, why
    // the read failed ("longer than 64 KiB"). Empty for most reasons.
    std::string cause;
};

// One line, ending in a newline, for a terminal or the journal:
// "selenar: cannot save the settings to FILE: REASON", with " (CAUSE)" after
// the reason when there is a cause. Control characters of
// the file name are escaped (\n, \x1b), so that the line stays one line.
std::string SaveErrorLine(const SaveError &error);

// The same as one sentence for a notice on the desktop, without the program's
// name, which the notice shows by itself: "The settings could not be saved to
// FILE: REASON (CAUSE)." Escaped as the line is.
std::string SaveErrorSentence(const SaveError &error);
