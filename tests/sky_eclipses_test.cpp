// SPDX-License-Identifier: MIT
// Lunar and solar eclipses taken together, against the PyEphem references
// of 1900-2200: a span's eclipses of both kinds in time order, the eclipse
// at a phase, the first one after an instant (every 10 days over the years,
// an eclipse's own instant, the span's ends), and ch. 54's estimate that
// lets the eclipse seasons' phases through, with room to spare for every
// eclipse of the references, the barely touching ones too.

#include "ephemeris/eclipse_candidates.h"
#include "ephemeris/sky_eclipses.h"
#include "eclipse_fixture.h"
#include "moon_fixture.h"
#include "sky_fixture.h"
#include "basics/phase_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace {

// The tolerances of the lunar and the solar eclipses' own tests.
constexpr double LUNAR_TOLERANCE = 60.0;
constexpr double SOLAR_TOLERANCE = 120.0;
constexpr double YEAR_AND_A_DAY = 366.0 * SECONDS_PER_DAY;

// One eclipse of either reference.
struct Reference
{
    SkySeconds greatest = 0.0;
    bool lunar = false;
    std::string kind;
};

// Both references merged in time order.
const std::vector<Reference> &References()
{
    static const std::vector<Reference> references = [] {
        std::vector<Reference> all;
        for (const LunarEclipseReference &row : ReadLunarEclipseReference(LUNAR_ECLIPSES_FIXTURE))
            all.push_back({row.eclipse.greatest, true, LunarKindName(row.eclipse.kind)});
        for (const SolarEclipseReference &row : ReadSolarEclipseReference(SOLAR_ECLIPSES_FIXTURE))
            all.push_back({row.eclipse.greatest, false, SolarKindName(row.eclipse.kind)});
        std::sort(all.begin(), all.end(),
                  [](const Reference &a, const Reference &b) { return a.greatest < b.greatest; });
        return all;
    }();
    return references;
}

std::string KindOf(const SkyEclipse &eclipse)
{
    if (const auto *lunar = std::get_if<LunarEclipse>(&eclipse))
        return LunarKindName(lunar->kind);
    return SolarKindName(std::get<SolarEclipse>(eclipse).kind);
}

// Ours is the reference's eclipse: the same body shadowed, its greatest
// instant within that kind's tolerance.
void ExpectSame(const SkyEclipse &ours, const Reference &theirs)
{
    const bool lunar = std::holds_alternative<LunarEclipse>(ours);
    ASSERT_EQ(lunar, theirs.lunar) << "eclipse of " << theirs.greatest << " s";
    EXPECT_LE(std::fabs(GreatestInstant(ours) - theirs.greatest), lunar ? LUNAR_TOLERANCE : SOLAR_TOLERANCE)
        << "eclipse of " << theirs.greatest << " s";
}

TEST(EclipsesBetween, BothKindsInTimeOrderAsTheReferencesHaveThem)
{
    struct Row
    {
        const char *name;
        int year;
        std::vector<const char *> kinds;
    };
    const Row rows[] = {
        {"four in 2026, solar and lunar by turns", 2026, {"annular", "total", "total", "partial"}},
        {"five in 2027, one barely touching the penumbra", 2027,
         {"annular", "penumbral", "penumbral", "total", "penumbral"}},
        {"seven in 1973", 1973, {"annular", "penumbral", "penumbral", "total", "penumbral", "partial", "annular"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const SkySeconds from = UtSeconds(row.year, 1, 1);
        const SkySeconds to = UtSeconds(row.year + 1, 1, 1) - 1.0;
        const std::vector<SkyEclipse> ours = EclipsesBetween(from, to);
        std::vector<Reference> theirs;
        std::copy_if(References().begin(), References().end(), std::back_inserter(theirs),
                     [&](const Reference &r) { return r.greatest >= from && r.greatest <= to; });
        ASSERT_EQ(theirs.size(), row.kinds.size());
        ASSERT_EQ(ours.size(), theirs.size());
        for (std::size_t i = 0; i < ours.size(); ++i) {
            ExpectSame(ours[i], theirs[i]);
            EXPECT_EQ(KindOf(ours[i]), row.kinds[i]) << i;
            EXPECT_EQ(theirs[i].kind, row.kinds[i]) << i;
        }
    }
}

// Over the whole range: every eclipse of either kind once, in time order.
TEST(EclipsesBetween, MergesTheTwoKindsOverTheWholeRange)
{
    const std::vector<SkyEclipse> all = EclipsesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND);
    const std::vector<LunarEclipse> lunar = LunarEclipsesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND);
    const std::vector<SolarEclipse> solar = SolarEclipsesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND);
    ASSERT_EQ(all.size(), lunar.size() + solar.size());
    std::size_t lunarSeen = 0;
    std::size_t solarSeen = 0;
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (i > 0) {
            ASSERT_LT(GreatestInstant(all[i - 1]), GreatestInstant(all[i])) << i;
        }
        if (const auto *one = std::get_if<LunarEclipse>(&all[i]))
            EXPECT_EQ(one->greatest, lunar[lunarSeen++].greatest) << i;
        else
            EXPECT_EQ(std::get<SolarEclipse>(all[i]).greatest, solar[solarSeen++].greatest) << i;
    }
    EXPECT_TRUE(EclipsesBetween(UtSeconds(2026, 4, 1), UtSeconds(2026, 3, 1)).empty());
    EXPECT_TRUE(EclipsesBetween(std::numeric_limits<double>::quiet_NaN(), UtSeconds(2026, 3, 1)).empty());
}

// Every eclipse of the references at its own phase, the shallowest too.
TEST(EclipseAtPhase, FindsEveryReferenceEclipseAtItsPhase)
{
    ASSERT_GE(References().size(), 1360u);
    for (const Reference &theirs : References()) {
        SCOPED_TRACE(testing::Message() << "eclipse of " << theirs.greatest << " s");
        SkyPhase phase;
        ASSERT_TRUE(NearestSkyPhase(theirs.lunar ? FULL_MOON : NEW_MOON, theirs.greatest, phase));
        const std::optional<SkyEclipse> ours = EclipseAtPhase(phase.lunation, phase.index);
        ASSERT_TRUE(ours.has_value());
        ExpectSame(*ours, theirs);
        // The other syzygy of the lunation has none: eclipses come a fortnight apart.
        const int other = theirs.lunar ? NEW_MOON : FULL_MOON;
        const SkySeconds otherPhase = UtSecondsOfJde(SkyPhaseJde(phase.lunation, other));
        const bool referenceThere = std::any_of(References().begin(), References().end(), [&](const Reference &r) {
            return std::fabs(r.greatest - otherPhase) < SECONDS_PER_DAY;
        });
        EXPECT_EQ(EclipseAtPhase(phase.lunation, other).has_value(), referenceThere);
    }
}

TEST(EclipseAtPhase, QuartersAndFarFromTheNodesGiveNone)
{
    SkyPhase full;
    ASSERT_TRUE(NearestSkyPhase(FULL_MOON, UtSeconds(2026, 3, 3, 12), full));
    // The lunation of the total eclipse of March 2026: its quarters have none.
    ASSERT_TRUE(EclipseAtPhase(full.lunation, FULL_MOON).has_value());
    EXPECT_FALSE(EclipseAtPhase(full.lunation, FIRST_QUARTER).has_value());
    EXPECT_FALSE(EclipseAtPhase(full.lunation, LAST_QUARTER).has_value());
    EXPECT_FALSE(EclipseAtPhase(full.lunation, WAXING_GIBBOUS).has_value());
    // Three months on, the full and new moons lie far from the nodes.
    EXPECT_FALSE(EclipseAtPhase(full.lunation + 3, FULL_MOON).has_value());
    EXPECT_FALSE(EclipseAtPhase(full.lunation + 3, NEW_MOON).has_value());
    EXPECT_FALSE(MayHaveEclipse(full.lunation + 3, FULL_MOON));
    EXPECT_FALSE(MayHaveEclipse(full.lunation, FIRST_QUARTER));
    EXPECT_FALSE(EstimatedEclipse(full.lunation, FIRST_QUARTER).has_value());
    // Lunations far outside the years have none to give.
    EXPECT_FALSE(EclipseAtPhase(-5000, FULL_MOON).has_value());
    EXPECT_FALSE(EclipseAtPhase(5000, NEW_MOON).has_value());
}

// The estimate stands within a fifth of its margin of every eclipse of the
// references: the margin is five times what it errs by, and no eclipse is
// passed over by it, the barely touching penumbral ones included.
TEST(EclipseEstimate, LetsEveryReferenceEclipseThroughWithRoomToSpare)
{
    Errors beyond{"estimate's |gamma| past its limit at an eclipse", "Earth radii"};
    for (const Reference &theirs : References()) {
        SCOPED_TRACE(testing::Message() << "eclipse of " << theirs.greatest << " s");
        SkyPhase phase;
        ASSERT_TRUE(NearestSkyPhase(theirs.lunar ? FULL_MOON : NEW_MOON, theirs.greatest, phase));
        const std::optional<EclipseEstimate> estimate = EstimatedEclipse(phase.lunation, phase.index);
        ASSERT_TRUE(estimate.has_value());
        const double past = std::fabs(estimate->gamma) - estimate->limit;
        beyond.Add(std::max(past, 0.0));
        EXPECT_LT(past, ECLIPSE_ESTIMATE_MARGIN / 5.0);
        EXPECT_TRUE(MayHaveEclipse(phase.lunation, phase.index));
    }
    beyond.Print();
    // Gamma itself against the solar reference's.
    for (const SolarEclipseReference &row : ReadSolarEclipseReference(SOLAR_ECLIPSES_FIXTURE)) {
        SkyPhase phase;
        ASSERT_TRUE(NearestSkyPhase(NEW_MOON, row.eclipse.greatest, phase));
        EXPECT_NEAR(EstimatedEclipse(phase.lunation, NEW_MOON)->gamma, row.eclipse.gamma, ECLIPSE_ESTIMATE_MARGIN / 5.0)
            << "eclipse of " << row.eclipse.greatest << " s";
    }
}

// From every 10th day of the years, the first eclipse within a year and a
// day is the references' first after that instant, or none.
TEST(FirstEclipseAfter, IsTheReferencesFirstFromEveryTenthDay)
{
    const std::vector<Reference> &references = References();
    // The references end with the years; the sky's margin after them may
    // hold an eclipse they lack.
    const SkySeconds yearsEnd = UtSeconds(SKY_LAST_YEAR + 1, 1, 1) - 1.0;
    for (SkySeconds from = UtSeconds(SKY_FIRST_YEAR, 1, 1); from < yearsEnd; from += 10.0 * SECONDS_PER_DAY) {
        const SkySeconds to = std::min(from + YEAR_AND_A_DAY, yearsEnd);
        // An instant within the tolerance of a reference's could go either way.
        const bool close = std::any_of(references.begin(), references.end(), [&](const Reference &r) {
            return std::fabs(r.greatest - from) < SOLAR_TOLERANCE || std::fabs(r.greatest - to) < SOLAR_TOLERANCE;
        });
        if (close)
            continue;
        SCOPED_TRACE(testing::Message() << "from " << from << " s");
        const auto next = std::upper_bound(references.begin(), references.end(), from,
                                           [](SkySeconds at, const Reference &r) { return at < r.greatest; });
        const bool expected = next != references.end() && next->greatest <= to;
        const std::optional<SkyEclipse> ours = FirstEclipseAfter(from, to);
        ASSERT_EQ(ours.has_value(), expected);
        // No eclipse season is more than half a year from the next: a whole
        // year and a day always holds an eclipse.
        if (to - from == YEAR_AND_A_DAY) {
            EXPECT_TRUE(ours.has_value());
        }
        if (ours)
            ExpectSame(*ours, *next);
    }
}

TEST(FirstEclipseAfter, SpanEnds)
{
    const std::vector<LunarEclipse> march = LunarEclipsesBetween(UtSeconds(2026, 3, 3), UtSeconds(2026, 3, 4));
    ASSERT_EQ(march.size(), 1u);
    const SkySeconds greatest = march[0].greatest;
    const std::vector<SolarEclipse> august = SolarEclipsesBetween(UtSeconds(2026, 8, 12), UtSeconds(2026, 8, 13));
    ASSERT_EQ(august.size(), 1u);
    const std::vector<LunarEclipse> margin = LunarEclipsesBetween(SKY_FIRST_SECOND, UtSeconds(1900, 1, 1));
    ASSERT_EQ(margin.size(), 1u);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Row
    {
        const char *name;
        SkySeconds from, to;
        std::optional<SkySeconds> greatest;
    };
    const Row rows[] = {
        {"an eclipse's own instant is not after itself", greatest, greatest + YEAR_AND_A_DAY, august[0].greatest},
        {"a second before it, it is the first", greatest - 1.0, greatest + YEAR_AND_A_DAY, greatest},
        {"the span's end is in it", greatest - 10.0 * SECONDS_PER_DAY, greatest, greatest},
        {"a second short of it, none", greatest - 10.0 * SECONDS_PER_DAY, greatest - 1.0, std::nullopt},
        {"an empty span", greatest - 1.0, greatest - 1.0, std::nullopt},
        {"a reversed span", greatest + 1.0, greatest - 1.0, std::nullopt},
        {"NaN", nan, greatest, std::nullopt},
        {"from before the sky, the margin's eclipse of December 1899", UtSeconds(1899, 1, 1), UtSeconds(1900, 1, 1),
         margin[0].greatest},
        {"after the sky", UtSeconds(2202, 1, 1), UtSeconds(2203, 1, 1), std::nullopt},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::optional<SkyEclipse> first = FirstEclipseAfter(row.from, row.to);
        ASSERT_EQ(first.has_value(), row.greatest.has_value());
        if (first) {
            EXPECT_EQ(GreatestInstant(*first), *row.greatest);
        }
    }
}

} // namespace
