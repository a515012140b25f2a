// SPDX-License-Identifier: MIT
// LunarSurface: a seeded cratered relief with its albedo, sampled onto grids of any resolution.
#include "lunar_surface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// splitmix64: tiny, well mixed, and the same on every platform, unlike the distributions of
// <random>, whose results the standard leaves to each library.
std::uint64_t Mix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

double ToUnit(std::uint64_t x)
{
    return static_cast<double>(x >> 11) * 0x1.0p-53;
}

class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}
    double Uniform() { return ToUnit(Mix(m_state++)); }
    double Between(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

private:
    std::uint64_t m_state;
};

double Fade(double t)
{
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

// The craters are scattered a little beyond the texture so that its edges are as busy as its middle.
constexpr double FIELD_LEFT = -14.0;
constexpr double FIELD_TOP = -14.0;
constexpr double FIELD_RIGHT = 207.0;
constexpr double FIELD_BOTTOM = 197.0;

// The region the picture's disc shows; the fresh rayed craters are put there so that the Moon
// always has a few bright landmarks.
constexpr double DISC_LEFT = 22.0;
constexpr double DISC_TOP = 15.0;
constexpr double DISC_RIGHT = 113.0;
constexpr double DISC_BOTTOM = 106.0;

// The large dark plains of the face the disc shows, placed by hand so that the Moon has a face;
// the noise adds smaller ones everywhere else.
struct Basin
{
    double x;
    double y;
    double radius;
};

constexpr Basin BASINS[] = {
    {46.0, 34.0, 20.0},
    {78.0, 28.0, 13.0},
    {36.0, 72.0, 17.0},
    {86.0, 62.0, 12.0},
    {62.0, 52.0, 9.0},
};

struct SizeClass
{
    int count;
    double minRadius;
    double maxRadius;
};

// A few large basins, dozens of medium craters, hundreds of small pits: the steep size
// distribution of a real surface.
constexpr SizeClass SIZE_CLASSES[] = {
    {10, 8.0, 16.0},
    {50, 3.5, 8.0},
    {300, 1.6, 3.5},
    {1100, 0.7, 1.6},
};

constexpr int LARGE_ON_DISC = 3;
constexpr int RAYED_CRATERS = 2;
constexpr double MAX_RAY_REACH = 11.0; // in crater radii
constexpr double CRATER_REACH = 2.6;  // ejecta blanket, in crater radii

// Sun direction for the slope shading: from the upper left, about 40 degrees high, the light
// under which a viewer reads hollows as hollows.
constexpr double SUN_X = -0.62;
constexpr double SUN_Y = -0.42;
constexpr double SUN_Z = 0.66;

} // namespace

double SmoothStep(double edge0, double edge1, double x)
{
    const double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3.0 - 2.0 * t);
}

LunarSurface::LunarSurface(std::uint64_t seed) : m_seed(seed)
{
    PlaceCraters();
}

double LunarSurface::ValueNoise(double x, double y, std::uint64_t salt) const
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int64_t>(fx);
    const auto iy = static_cast<std::int64_t>(fy);
    const auto lattice = [&](std::int64_t i, std::int64_t j) {
        return ToUnit(Mix(Mix(Mix(m_seed ^ salt) + static_cast<std::uint64_t>(i))
                          + static_cast<std::uint64_t>(j)));
    };
    const double tx = Fade(x - fx);
    const double ty = Fade(y - fy);
    const double top = std::lerp(lattice(ix, iy), lattice(ix + 1, iy), tx);
    const double bottom = std::lerp(lattice(ix, iy + 1), lattice(ix + 1, iy + 1), tx);
    return std::lerp(top, bottom, ty);
}

double LunarSurface::Fbm(double x, double y, double period, int octaves, std::uint64_t salt) const
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    double frequency = 1.0 / period;
    for (int octave = 0; octave < octaves; ++octave) {
        // Each octave turned by its own angle, so that the lattice's rows and columns never show.
        const double angle = 0.7 + 1.3 * octave;
        const double u = std::cos(angle) * x - std::sin(angle) * y;
        const double v = std::sin(angle) * x + std::cos(angle) * y;
        sum += weight * ValueNoise(u * frequency, v * frequency, salt + octave);
        total += weight;
        weight *= 0.5;
        frequency *= 2.03; // not 2, so that the octaves' lattices never line up
    }
    return sum / total;
}

double LunarSurface::Maria(double x, double y) const
{
    // Warping the coordinates by a second noise frays the plains' shores into bays and capes.
    const double wx = x + 26.0 * (Fbm(x, y, 26.0, 3, 111) - 0.5);
    const double wy = y + 26.0 * (Fbm(x, y, 26.0, 3, 121) - 0.5);
    double basins = 0.0;
    for (const Basin &basin : BASINS) {
        const double dx = (wx - basin.x) / basin.radius;
        const double dy = (wy - basin.y) / basin.radius;
        basins = std::max(basins, 1.0 - SmoothStep(0.55, 1.15, std::sqrt(dx * dx + dy * dy)));
    }
    return SmoothStep(0.57, 0.67, Fbm(wx, wy, 40.0, 4, 101) + 0.16 * basins);
}

void LunarSurface::PlaceCraters()
{
    Random random(m_seed);
    for (const SizeClass &size : SIZE_CLASSES) {
        for (int n = 0; n < size.count; ++n) {
            Crater crater;
            // A few of the largest fall on the disc, which would otherwise be left to chance.
            const bool onDisc = size.minRadius >= 8.0 && n < LARGE_ON_DISC;
            crater.x = onDisc ? random.Between(DISC_LEFT, DISC_RIGHT) : random.Between(FIELD_LEFT, FIELD_RIGHT);
            crater.y = onDisc ? random.Between(DISC_TOP, DISC_BOTTOM) : random.Between(FIELD_TOP, FIELD_BOTTOM);
            const double u = random.Uniform();
            crater.radius = size.minRadius * std::pow(size.maxRadius / size.minRadius, std::pow(u, 1.6));
            crater.freshness = random.Uniform();
            // Maria are younger lava plains: fewer craters survive on them.
            if (crater.radius < 8.0 && random.Uniform() < 0.8 * Maria(crater.x, crater.y))
                continue;
            if (crater.radius >= 8.0)
                crater.freshness = 0.45 + 0.45 * crater.freshness;
            const double depthRatio = 0.24 - 0.07 * std::clamp((crater.radius - 3.0) / 13.0, 0.0, 1.0);
            crater.depth = depthRatio * (0.35 + 0.65 * crater.freshness);
            crater.flatFloor = std::clamp((crater.radius - 4.0) / 12.0, 0.0, 0.5);
            crater.peak = crater.radius > 9.0 ? 0.02 + 0.06 * crater.freshness : 0.0;
            m_craters.push_back(crater);
        }
    }

    int rayed = 0;
    for (Crater &crater : m_craters) {
        if (rayed == RAYED_CRATERS)
            break;
        if (crater.radius < 3.5 || crater.radius > 8.0 || crater.x < DISC_LEFT || crater.x > DISC_RIGHT
            || crater.y < DISC_TOP || crater.y > DISC_BOTTOM)
            continue;
        crater.freshness = 1.0;
        crater.depth = 0.24;
        crater.rayCount = 11 + 3 * rayed;
        crater.rayPhase = random.Between(0.0, 2.0 * std::numbers::pi);
        ++rayed;
    }

    // Older, larger craters first, so that the small ones are cut into them and not the reverse.
    std::stable_sort(m_craters.begin(), m_craters.end(),
                     [](const Crater &a, const Crater &b) { return a.radius > b.radius; });
}

LunarSurface::Field LunarSurface::Sample(double x0, double y0, double step, int width, int height) const
{
    Field field;
    field.width = width;
    field.height = height;
    field.step = step;
    field.relief.resize(static_cast<std::size_t>(width) * height);
    field.albedo.resize(field.relief.size());

    for (int j = 0; j < height; ++j) {
        const double y = y0 + (j + 0.5) * step;
        for (int i = 0; i < width; ++i) {
            const double x = x0 + (i + 0.5) * step;
            const double maria = Maria(x, y);
            const std::size_t cell = static_cast<std::size_t>(j) * width + i;
            field.albedo[cell] = 1.0 - 0.38 * maria + 0.16 * (Fbm(x, y, 26.0, 3, 201) - 0.5)
                + 0.07 * (Fbm(x, y, 5.0, 2, 211) - 0.5);
            const double hills = 0.9 * (Fbm(x, y, 11.0, 4, 301) - 0.5);
            const double grain = 0.10 * (Fbm(x, y, 2.2, 2, 311) - 0.5);
            field.relief[cell] = (hills + grain) * (1.0 - 0.6 * maria);
        }
    }

    for (const Crater &crater : m_craters) {
        AddCrater(field, x0, y0, crater);
        if (crater.rayCount > 0)
            AddRays(field, x0, y0, crater);
    }
    return field;
}

void LunarSurface::AddCrater(Field &field, double x0, double y0, const Crater &crater) const
{
    const double reach = CRATER_REACH * crater.radius;
    const int iFirst = std::max(0, static_cast<int>(std::floor((crater.x - reach - x0) / field.step)));
    const int iLast = std::min(field.width - 1, static_cast<int>(std::ceil((crater.x + reach - x0) / field.step)));
    const int jFirst = std::max(0, static_cast<int>(std::floor((crater.y - reach - y0) / field.step)));
    const int jLast = std::min(field.height - 1, static_cast<int>(std::ceil((crater.y + reach - y0) / field.step)));
    const double rim = 0.05 + 0.05 * crater.freshness;

    for (int j = jFirst; j <= jLast; ++j) {
        const double dy = y0 + (j + 0.5) * field.step - crater.y;
        for (int i = iFirst; i <= iLast; ++i) {
            const double dx = x0 + (i + 0.5) * field.step - crater.x;
            const double r = std::sqrt(dx * dx + dy * dy) / crater.radius;
            if (r >= CRATER_REACH)
                continue;
            double profile = 0.0;
            if (r < 1.0) {
                const double q = std::max(0.0, (r - crater.flatFloor) / (1.0 - crater.flatFloor));
                profile = -crater.depth + (crater.depth + rim) * q * q;
                profile += crater.peak * std::exp(-(r / 0.18) * (r / 0.18));
            } else {
                profile = rim / (r * r * r) * (1.0 - SmoothStep(2.0, CRATER_REACH, r));
            }
            const std::size_t cell = static_cast<std::size_t>(j) * field.width + i;
            field.relief[cell] += profile * crater.radius;
            field.albedo[cell] *= 1.0 - 0.12 * (1.0 - SmoothStep(0.35, 0.95, r));
            const double halo = SmoothStep(0.8, 1.0, r) * (1.0 - SmoothStep(1.0, 2.1, r));
            field.albedo[cell] += 0.20 * crater.freshness * crater.freshness * crater.freshness * halo;
        }
    }
}

void LunarSurface::AddRays(Field &field, double x0, double y0, const Crater &crater) const
{
    const double reach = MAX_RAY_REACH * crater.radius;
    const int iFirst = std::max(0, static_cast<int>(std::floor((crater.x - reach - x0) / field.step)));
    const int iLast = std::min(field.width - 1, static_cast<int>(std::ceil((crater.x + reach - x0) / field.step)));
    const int jFirst = std::max(0, static_cast<int>(std::floor((crater.y - reach - y0) / field.step)));
    const int jLast = std::min(field.height - 1, static_cast<int>(std::ceil((crater.y + reach - y0) / field.step)));

    std::vector<double> angles;
    std::vector<double> lengths;
    const std::uint64_t raySeed = Mix(m_seed ^ static_cast<std::uint64_t>(crater.x * 1000.0));
    for (int k = 0; k < crater.rayCount; ++k) {
        const double jitter = ToUnit(Mix(raySeed + 2 * k)) - 0.5;
        angles.push_back(crater.rayPhase + 2.0 * std::numbers::pi * (k + 0.6 * jitter) / crater.rayCount);
        lengths.push_back(crater.radius * (4.0 + 7.0 * ToUnit(Mix(raySeed + 2 * k + 1))));
    }

    for (int j = jFirst; j <= jLast; ++j) {
        const double dy = y0 + (j + 0.5) * field.step - crater.y;
        for (int i = iFirst; i <= iLast; ++i) {
            const double dx = x0 + (i + 0.5) * field.step - crater.x;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < crater.radius || d > reach)
                continue;
            const double angle = std::atan2(dy, dx);
            double rays = 0.0;
            for (int k = 0; k < crater.rayCount; ++k) {
                double delta = std::remainder(angle - angles[k], 2.0 * std::numbers::pi);
                const double across = delta * d / (0.3 * crater.radius);
                rays += std::exp(-across * across) * (1.0 - SmoothStep(0.25 * lengths[k], lengths[k], d));
            }
            const double glow = 1.0 - SmoothStep(1.2 * crater.radius, 3.2 * crater.radius, d);
            const std::size_t cell = static_cast<std::size_t>(j) * field.width + i;
            field.albedo[cell] += 0.22 * std::min(rays, 1.0) + 0.08 * glow;
        }
    }
}

std::vector<double> LunarSurface::Shade(const Field &field, double shadeStrength)
{
    const double sunLength = std::sqrt(SUN_X * SUN_X + SUN_Y * SUN_Y + SUN_Z * SUN_Z);
    const double sx = SUN_X / sunLength;
    const double sy = SUN_Y / sunLength;
    const double sz = SUN_Z / sunLength;
    const auto at = [&](int i, int j) {
        i = std::clamp(i, 0, field.width - 1);
        j = std::clamp(j, 0, field.height - 1);
        return field.relief[static_cast<std::size_t>(j) * field.width + i];
    };

    std::vector<double> brightness(field.relief.size());
    for (int j = 0; j < field.height; ++j) {
        for (int i = 0; i < field.width; ++i) {
            const double gx = (at(i + 1, j) - at(i - 1, j)) / (2.0 * field.step);
            const double gy = (at(i, j + 1) - at(i, j - 1)) / (2.0 * field.step);
            const double lit = (-gx * sx - gy * sy + sz) / std::sqrt(gx * gx + gy * gy + 1.0);
            const double shade = std::max(0.0, lit) / sz;
            const std::size_t cell = static_cast<std::size_t>(j) * field.width + i;
            brightness[cell] = field.albedo[cell] * (1.0 + shadeStrength * (shade - 1.0));
        }
    }
    return brightness;
}
