// SPDX-License-Identifier: MIT
// Dialog units of the window templates, turned into pixels.
#include "controls/dialog_units.h"

namespace {

// numerator / denominator for denominator > 0, halves rounded away from zero.
int DivideRounded(int numerator, int denominator)
{
    const int twice = 2 * denominator;
    if (numerator >= 0)
        return (2 * numerator + denominator) / twice;
    return -((-2 * numerator + denominator) / twice);
}

} // namespace

int DluX(int dluX)
{
    return DivideRounded(dluX * DLU_BASE_WIDTH, DLU_PER_BASE_WIDTH);
}

int DluY(int dluY)
{
    return DivideRounded(dluY * DLU_BASE_HEIGHT, DLU_PER_BASE_HEIGHT);
}

QSize DluSize(int width, int height)
{
    return QSize(DluX(width), DluY(height));
}

QRect DluRect(int x, int y, int width, int height)
{
    return QRect(QPoint(DluX(x), DluY(y)), DluSize(width, height));
}
