// SPDX-License-Identifier: MIT
// The texts of the save's own refusals and the line that reports a failed save.
#include "settings/save_error.h"

#include "quoting/quoted_argument.h"

#include <string_view>

namespace
{

// Both starts are followed by the same FileAndReason text: the line goes to standard error, and
// the sentence is for display.
constexpr std::string_view LINE_START = "selenar: cannot save the settings";
constexpr std::string_view SENTENCE_START = "The settings could not be saved";
constexpr std::string_view FILE_INTRODUCTION = " to ";
constexpr std::string_view REASON_SEPARATOR = ": ";
constexpr std::string_view CAUSE_START = " (";
constexpr std::string_view CAUSE_END = ")";

class SettingsErrorCategoryImpl : public std::error_category
{
public:
    const char *name() const noexcept override { return "settings"; }

    // A value outside SettingsError matches no case and falls through to the generic text after
    // the switch.
    std::string message(int value) const override
    {
        switch (static_cast<SettingsError>(value)) {
        case SettingsError::UndeterminedFolder:
            return "neither XDG_CONFIG_HOME nor HOME names an absolute folder";
        case SettingsError::NotARegularFile:
            return "not a regular file";
        case SettingsError::MarkedReadOnly:
            return "the file is read-only (its owner has no write permission)";
        case SettingsError::ReplacedMeanwhile:
            return "the file was replaced while it was being saved";
        case SettingsError::TooLongToKeep:
            return "the file is too long to be read and kept whole";
        case SettingsError::NotReadWhole:
            return "the file could not be read whole, and is left as it is";
        }
        return "unknown settings error";
    }
};

} // namespace

// A single static category object means that codes made by separate calls compare equal by
// category.
const std::error_category &SettingsErrorCategory() noexcept
{
    static const SettingsErrorCategoryImpl category;
    return category;
}

// Builds a code of the settings category from the enum's value, so a SettingsError can sit where a
// std::error_code is returned.
std::error_code make_error_code(SettingsError error) noexcept
{
    return {static_cast<int>(error), SettingsErrorCategory()};
}

namespace
{

// "to FILE: REASON (CAUSE)", after the start of a line or a sentence.
std::string FileAndReason(const SaveError &error)
{
    std::string text;
    // An empty file name leaves out the " to FILE" part, and the text then starts at ": ".
    if (!error.file.empty()) {
        text += FILE_INTRODUCTION;
        text += PrintableText(error.file);
    }
    // For example, a plain path "/h/c" with the reason "Permission denied" and no cause gives " to
    // /h/c: Permission denied".
    text += REASON_SEPARATOR;
    // A system error's message is strerror's text.
    text += PrintableText(error.reason.message());
    // The cause is added only when one is given, in parentheses after the reason.
    if (!error.cause.empty()) {
        text += CAUSE_START;
        text += PrintableText(error.cause);
        text += CAUSE_END;
    }
    return text;
}

} // namespace

// The line ends in '\n', ready to be written to standard error as it is.
std::string SaveErrorLine(const SaveError &error)
{
    return std::string(LINE_START) + FileAndReason(error) + '\n';
}

// The sentence ends in a period instead of a newline.
std::string SaveErrorSentence(const SaveError &error)
{
    return std::string(SENTENCE_START) + FileAndReason(error) + '.';
}
