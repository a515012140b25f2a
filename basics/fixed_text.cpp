// SPDX-License-Identifier: MIT
// Numbers written with a fixed count of decimals, without the C library's
// locale-dependent printing.

#include "basics/fixed_text.h"

#include <charconv>
#include <cmath>

namespace {

constexpr int SIGNIFICANT_DIGITS = 17;

// Adds one to a string of decimal digits.
void Increment(std::string &digits)
{
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

std::string FormatFixed(double value, int decimals)
{
    if (std::isnan(value))
        return "nan";
    if (std::isinf(value))
        return value < 0 ? "-inf" : "inf";

    // 17 significant digits, d.dddddddddddddddde±x; to_chars ignores the locale.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                      std::chars_format::scientific, SIGNIFICANT_DIGITS - 1);
    const std::string_view printed(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = printed.find('e');
    std::string mantissa(printed.substr(0, 1));
    mantissa += printed.substr(2, e - 2);
    int exponent = 0;
    std::from_chars(printed.data() + e + 1 + (printed[e + 1] == '+'), printed.data() + printed.size(),
                    exponent);

    // The mantissa is an integer M with value = M * 10^(exponent - 16); we want
    // M * 10^shift rounded half away from zero.
    const int shift = exponent - (SIGNIFICANT_DIGITS - 1) + decimals;
    std::string scaled;
    if (shift >= 0) {
        scaled = mantissa + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        const int keep = SIGNIFICANT_DIGITS + shift;
        scaled = keep > 0 ? mantissa.substr(0, static_cast<std::size_t>(keep)) : "0";
        if (keep >= 0 && keep < SIGNIFICANT_DIGITS && mantissa[static_cast<std::size_t>(keep)] >= '5')
            Increment(scaled);
    }

    if (scaled.size() <= static_cast<std::size_t>(decimals))
        scaled.insert(0, static_cast<std::size_t>(decimals) + 1 - scaled.size(), '0');
    std::string text = std::signbit(value) ? "-" : "";
    const std::size_t point = scaled.size() - static_cast<std::size_t>(decimals);
    std::size_t first = 0;
    while (first + 1 < point && scaled[first] == '0')
        ++first;
    text.append(scaled, first, point - first);
    if (decimals > 0) {
        text += '.';
        text.append(scaled, point);
    }
    return text;
}

double RoundedFigure(double value, int decimals)
{
    const std::string text = FormatFixed(value, decimals);
    double figure = 0.0;
    // from_chars, like to_chars above, ignores the locale; "nan" and "inf" read back too.
    std::from_chars(text.data(), text.data() + text.size(), figure);
    return figure;
}

