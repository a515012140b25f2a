// SPDX-License-Identifier: MIT
// The six date formats a user picks from: the picker's pattern and the printed one.
#pragma once

#include <string>

inline constexpr int DATE_FORMAT_COUNT = 6;
// dd-MMM-yyyy, the format of a first start.
inline constexpr int DEFAULT_DATE_FORMAT = 5;

// The picker's display pattern (picker true) or the strftime pattern of a
// format index; any index outside 0..5 gives the default format's.
std::string DateFormatPattern(int index, bool picker);
