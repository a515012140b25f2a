// SPDX-License-Identifier: MIT
// Sums of periodic terms whose arguments are sums of small multiples of four
// angles (Meeus's series for the Moon and for the phases): the cos and sin of
// each multiple come from one cos and sin of the angle by the addition
// formula, so each term costs a few products instead of a sine. The Moon's
// place and the phase instants are asked for many times a day shown, and the
// sines were most of their cost.
#pragma once

#include <array>
#include <cmath>

namespace series {

// cos and sin of the multiples −4x..4x of an angle.
class Multiples
{
public:
    static constexpr int MOST = 4;
    explicit Multiples(double radians)
    {
        m_cos[MOST] = 1.0;
        m_sin[MOST] = 0.0;
        const double c = std::cos(radians);
        const double s = std::sin(radians);
        for (int k = 1; k <= MOST; ++k) {
            m_cos[MOST + k] = m_cos[MOST + k - 1] * c - m_sin[MOST + k - 1] * s;
            m_sin[MOST + k] = m_sin[MOST + k - 1] * c + m_cos[MOST + k - 1] * s;
            m_cos[MOST - k] = m_cos[MOST + k];
            m_sin[MOST - k] = -m_sin[MOST + k];
        }
    }
    double Cos(int k) const { return m_cos[MOST + k]; }
    double Sin(int k) const { return m_sin[MOST + k]; }

private:
    std::array<double, 2 * MOST + 1> m_cos{};
    std::array<double, 2 * MOST + 1> m_sin{};
};

struct Angle
{
    double cos, sin;
};

// An angle turned on by kb·b: (cos + i sin)(cos kb·b + i sin kb·b). Linear
// in the angle, so a scaled pair stays scaled.
inline Angle Turned(const Angle &a, const Multiples &b, int kb)
{
    return {a.cos * b.Cos(kb) - a.sin * b.Sin(kb), a.sin * b.Cos(kb) + a.cos * b.Sin(kb)};
}

// cos and sin of ka·a + kb·b + kc·c + kd·d, from the four angles' multiples.
inline Angle Combined(const Multiples &a, const Multiples &b, const Multiples &c, const Multiples &d, int ka, int kb,
                      int kc, int kd)
{
    return Turned(Turned(Turned(Angle{a.Cos(ka), a.Sin(ka)}, b, kb), c, kc), d, kd);
}

// sin(ka·a + kb·b), for the odd term of two angles.
inline double SinOfSum(const Multiples &a, const Multiples &b, int ka, int kb)
{
    return a.Sin(ka) * b.Cos(kb) + a.Cos(ka) * b.Sin(kb);
}

// cos(ka·a + kb·b), likewise.
inline double CosOfSum(const Multiples &a, const Multiples &b, int ka, int kb)
{
    return a.Cos(ka) * b.Cos(kb) - a.Sin(ka) * b.Sin(kb);
}

} // namespace series
