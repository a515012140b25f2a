// SPDX-License-Identifier: MIT
// The date formats, each written once for the picker and once for printing.

#include "dates/date_formats.h"

#include <array>

namespace {

struct FormatPair
{
    const char *picker;
    const char *strftime;
};

constexpr std::array<FormatPair, DATE_FORMAT_COUNT> DATE_FORMATS = {{
    {"dd/MM/yyyy", "%d/%m/%Y"},
    {"dd/MMM/yyyy", "%d/%b/%Y"},
    {"dd.MM.yyyy", "%d.%m.%Y"},
    {"dd.MMM.yyyy", "%d.%b.%Y"},
    {"dd-MM-yyyy", "%d-%m-%Y"},
    {"dd-MMM-yyyy", "%d-%b-%Y"},
}};

} // namespace

std::string DateFormatPattern(int index, bool picker)
{
    if (index < 0 || index >= DATE_FORMAT_COUNT)
        index = DEFAULT_DATE_FORMAT;
    const FormatPair &format = DATE_FORMATS[static_cast<std::size_t>(index)];
    return picker ? format.picker : format.strftime;
}
