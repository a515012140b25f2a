// SPDX-License-Identifier: MIT
// Numbers as the gadget writes them: the same digits in every locale.
#pragma once

#include <string>

// The number with the given count of decimals, rounded half away from zero on
// its 17-significant-digit decimal form, always with a decimal point.
std::string FormatFixed(double value, int decimals);
// The number FormatFixed writes, as a number: for those who give the lines'
// figures to other programs.
double RoundedFigure(double value, int decimals);
