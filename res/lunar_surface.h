// SPDX-License-Identifier: MIT
// LunarSurface: a seeded cratered relief with its albedo, sampled onto grids of any resolution.
#pragma once

#include <cstdint>
#include <vector>

// 0 below edge0, 1 above edge1, and a smooth S-curve between: the soft edge of every shape drawn here.
double SmoothStep(double edge0, double edge1, double x);

// The surface is a function of texture coordinates (one unit = one texture pixel), so the
// textures and every icon size are drawn from the same craters at their own resolution.
class LunarSurface
{
public:
    // A rectangular sampling of the surface: cell (i, j) sits at texture point
    // (x0 + (i + 0.5) * step, y0 + (j + 0.5) * step).
    struct Field
    {
        int width = 0;
        int height = 0;
        double step = 1.0;
        std::vector<double> relief;   // height, in texture units
        std::vector<double> albedo;   // 1.0 for ordinary highland, lower for maria and crater floors
    };

    explicit LunarSurface(std::uint64_t seed);

    Field Sample(double x0, double y0, double step, int width, int height) const;

    // Brightness of each cell: albedo under a low sun from the upper left. shadeStrength 0 keeps
    // the albedo alone, 1 applies the full slope shading.
    static std::vector<double> Shade(const Field &field, double shadeStrength);

private:
    struct Crater
    {
        double x = 0.0;
        double y = 0.0;
        double radius = 0.0;
        double depth = 0.0;       // floor depth relative to the radius
        double freshness = 0.0;   // 0 worn down, 1 just formed
        double flatFloor = 0.0;   // share of the radius that is flat floor
        double peak = 0.0;        // central peak height relative to the radius
        int rayCount = 0;
        double rayPhase = 0.0;
    };

    double ValueNoise(double x, double y, std::uint64_t salt) const;
    double Fbm(double x, double y, double period, int octaves, std::uint64_t salt) const;
    double Maria(double x, double y) const;
    void PlaceCraters();
    void AddCrater(Field &field, double x0, double y0, const Crater &crater) const;
    void AddRays(Field &field, double x0, double y0, const Crater &crater) const;

    std::uint64_t m_seed;
    std::vector<Crater> m_craters;
};
