// SPDX-License-Identifier: MIT
// A few smooth functions of time across a window of some hours, worked out in
// full at the window's four Chebyshev nodes and read anywhere in it from the
// cubic through them. The nodes crowd towards the window's ends, where evenly
// spaced ones let the polynomial swing; a cubic through them errs by at most
// the functions' fourth derivative times h⁴/192, for a window of half-width
// h, the least bound any four nodes give. An eclipse's geometry (the
// Moon's place about the shadow's axis, the cones' radii) is that smooth over
// its hours, so that the searches for its greatest instant and its contacts,
// some hundred readings, each read a few dozen products where each read a
// whole Sun and Moon.
#pragma once

#include "ephemeris/sky_time.h"

#include <array>
#include <cstddef>

template <std::size_t FIELDS>
class ChebyshevFit
{
public:
    static constexpr std::size_t NODES = 4;
    using Values = std::array<double, FIELDS>;

    ChebyshevFit(SkySeconds centre, double halfWidth) : m_centre(centre), m_halfWidth(halfWidth) {}

    // The nodes' instants, the earliest first.
    std::array<SkySeconds, NODES> Nodes() const
    {
        std::array<SkySeconds, NODES> nodes{};
        for (std::size_t i = 0; i < NODES; ++i)
            nodes[i] = m_centre + m_halfWidth * NODE_AT[i];
        return nodes;
    }

    // The functions' values at node i.
    void Set(std::size_t i, const Values &values) { m_values[i] = values; }

    // The functions at an instant of the window, by Lagrange's form of the
    // cubic: each node's values weighted by the product of the instant's
    // distances to the other nodes. Each function is summed only when read,
    // so that a search reads only those it needs.
    class Reading
    {
    public:
        double operator[](std::size_t field) const
        {
            double value = 0.0;
            for (std::size_t i = 0; i < NODES; ++i)
                value += m_weights[i] * m_fit->m_values[i][field];
            return value;
        }

    private:
        friend class ChebyshevFit;
        Reading(const ChebyshevFit &fit, const std::array<double, NODES> &weights) : m_fit(&fit), m_weights(weights) {}
        const ChebyshevFit *m_fit;
        std::array<double, NODES> m_weights;
    };

    Reading At(SkySeconds t) const
    {
        const double x = (t - m_centre) / m_halfWidth;
        std::array<double, NODES> off{};
        for (std::size_t i = 0; i < NODES; ++i)
            off[i] = x - NODE_AT[i];
        std::array<double, NODES> weights{};
        for (std::size_t i = 0; i < NODES; ++i) {
            weights[i] = SCALE[i];
            for (std::size_t k = 0; k < NODES; ++k) {
                if (k != i)
                    weights[i] *= off[k];
            }
        }
        return Reading(*this, weights);
    }

private:
    // cos(7π/8), cos(5π/8), cos(3π/8) and cos(π/8): where T4 is zero.
    static constexpr std::array<double, NODES> NODE_AT = {-0.92387953251128674, -0.38268343236508977,
                                                          0.38268343236508977, 0.92387953251128674};
    // One over each node's product of distances to the others.
    static constexpr std::array<double, NODES> SCALE = [] {
        std::array<double, NODES> scale{};
        for (std::size_t i = 0; i < NODES; ++i) {
            double product = 1.0;
            for (std::size_t k = 0; k < NODES; ++k) {
                if (k != i)
                    product *= NODE_AT[i] - NODE_AT[k];
            }
            scale[i] = 1.0 / product;
        }
        return scale;
    }();

    SkySeconds m_centre;
    double m_halfWidth;
    std::array<Values, NODES> m_values{};
};
