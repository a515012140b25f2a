// SPDX-License-Identifier: MIT
// The texts of the save's own refusals and the line that reports a failed save.
#include "settings/save_error.h"

#include <string_view>

namespace
{

constexpr std::string_view LINE_START = "selenar: cannot save the settings";
constexpr std::string_view FILE_INTRODUCTION = " to ";
constexpr std::string_view REASON_SEPARATOR = ": ";
constexpr char DELETE_CHARACTER = 0x7F;
constexpr char HEX_DIGITS[] = "0123456789abcdef";
constexpr int NIBBLE_BITS = 4;
constexpr unsigned NIBBLE_MASK = 0xF;

class SettingsErrorCategoryImpl : public std::error_category
{
public:
    const char *name() const noexcept override { return "settings"; }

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
        }
        return "unknown settings error";
    }
};

void AppendPrintable(std::string &line, std::string_view text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= ' ' && c != DELETE_CHARACTER) {
            line += c;
            continue;
        }
        line += "\\x";
        line += HEX_DIGITS[byte >> NIBBLE_BITS];
        line += HEX_DIGITS[byte & NIBBLE_MASK];
    }
}

} // namespace

const std::error_category &SettingsErrorCategory() noexcept
{
    static const SettingsErrorCategoryImpl category;
    return category;
}

std::error_code make_error_code(SettingsError error) noexcept
{
    return {static_cast<int>(error), SettingsErrorCategory()};
}

std::string SaveErrorLine(const SaveError &error)
{
    std::string line(LINE_START);
    if (!error.file.empty()) {
        line += FILE_INTRODUCTION;
        AppendPrintable(line, error.file);
    }
    line += REASON_SEPARATOR;
    // A system error's message is strerror's text.
    AppendPrintable(line, error.reason.message());
    line += '\n';
    return line;
}
