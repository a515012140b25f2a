// SPDX-License-Identifier: MIT
// Lunar eclipses against a reference made with an independent ephemeris
// (PyEphem) and Danjon's shadows over 1900-2200: every one found and none
// more, the kind, the greatest instant, the magnitudes and the contacts; two a
// month apart, four in a year, one that barely touches the penumbra, total
// penumbral ones, the range's ends, and the spans refused.

#include "ephemeris/lunar_eclipse.h"
#include "eclipse_fixture.h"
#include "moon_fixture.h"
#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double INSTANT_TOLERANCE = 60.0; // seconds
constexpr double MAGNITUDE_TOLERANCE = 0.005;
// A penumbral eclipse this shallow may be found or missed by either side.
constexpr double SHALLOWEST_PENUMBRAL = 0.005;

const SkySeconds YEARS_FROM = UtSeconds(SKY_FIRST_YEAR, 1, 1);
const SkySeconds YEARS_TO = UtSeconds(SKY_LAST_YEAR + 1, 1, 1) - 1.0;

const std::vector<LunarEclipseReference> &Reference()
{
    static const std::vector<LunarEclipseReference> reference = ReadLunarEclipseReference(LUNAR_ECLIPSES_FIXTURE);
    return reference;
}

// The reference's eclipse whose greatest instant lies within a day of `at`.
const LunarEclipseReference *ReferenceNear(SkySeconds at)
{
    for (const LunarEclipseReference &row : Reference()) {
        if (std::fabs(row.eclipse.greatest - at) < SECONDS_PER_DAY)
            return &row;
    }
    return nullptr;
}

// A contact the Moon's limb meets at a slant: its instant moves a lot with a
// small change of the path, and is checked apart, looser. The depth is how far
// the Moon gets past that contact's circle, in the Moon's diameters.
constexpr double GRAZING_DEPTH = 0.01;
constexpr double GRAZING_TOLERANCE = 180.0;

struct ContactErrors
{
    Errors square{"contacts P1 U1 U2 U3 U4 P4", "s"};
    Errors grazing{"contacts of eclipses under 0.01 past the contact's circle", "s"};
};

// A contact both have within the tolerance, or neither has.
void ExpectContact(const char *name, const std::optional<SkySeconds> &ours, const std::optional<SkySeconds> &reference,
                   double depth, ContactErrors &errors)
{
    ASSERT_EQ(ours.has_value(), reference.has_value()) << name;
    if (!ours)
        return;
    const double error = std::fabs(*ours - *reference);
    const bool grazing = depth < GRAZING_DEPTH;
    (grazing ? errors.grazing : errors.square).Add(error);
    EXPECT_LE(error, grazing ? GRAZING_TOLERANCE : INSTANT_TOLERANCE) << name;
}

// ΔT at an instant as ours takes it, in seconds.
double OurDeltaT(SkySeconds ut)
{
    return (*JulianEphemerisDayOf(ut) - JulianDayOf(ut)) * SECONDS_PER_DAY;
}

TEST(LunarEclipsesBetween, AgreesWithTheReferenceOverTheWholeRange)
{
    const std::vector<LunarEclipseReference> &reference = Reference();
    ASSERT_GE(reference.size(), 680u);
    const std::vector<LunarEclipse> ours = LunarEclipsesBetween(YEARS_FROM, YEARS_TO);
    Errors greatest{"greatest eclipse (UT)", "s"};
    Errors greatestDynamical{"greatest eclipse (TT: ΔT models aside)", "s"};
    Errors penumbral{"penumbral magnitude", ""};
    Errors umbral{"umbral magnitude", ""};
    ContactErrors contacts;
    int shallowEitherWay = 0;
    std::size_t next = 0;
    for (const LunarEclipseReference &row : reference) {
        const LunarEclipse &theirs = row.eclipse;
        SCOPED_TRACE(testing::Message() << "eclipse of " << theirs.greatest << " s");
        // Ours before this one that the reference lacks: only the shallowest.
        while (next < ours.size() && ours[next].greatest < theirs.greatest - SECONDS_PER_DAY) {
            EXPECT_LT(ours[next].penumbralMagnitude, SHALLOWEST_PENUMBRAL) << "extra eclipse at " << ours[next].greatest;
            ++shallowEitherWay;
            ++next;
        }
        if (next == ours.size() || ours[next].greatest > theirs.greatest + SECONDS_PER_DAY) {
            EXPECT_LT(theirs.penumbralMagnitude, SHALLOWEST_PENUMBRAL) << "not found";
            ++shallowEitherWay;
            continue;
        }
        const LunarEclipse &e = ours[next++];
        EXPECT_EQ(LunarKindName(e.kind), std::string(LunarKindName(theirs.kind)));
        greatest.Add(std::fabs(e.greatest - theirs.greatest));
        EXPECT_LE(std::fabs(e.greatest - theirs.greatest), INSTANT_TOLERANCE);
        greatestDynamical.Add(std::fabs(e.greatest + OurDeltaT(e.greatest) - theirs.greatest - row.deltaT));
        penumbral.Add(std::fabs(e.penumbralMagnitude - theirs.penumbralMagnitude));
        EXPECT_NEAR(e.penumbralMagnitude, theirs.penumbralMagnitude, MAGNITUDE_TOLERANCE);
        umbral.Add(std::fabs(e.umbralMagnitude - theirs.umbralMagnitude));
        EXPECT_NEAR(e.umbralMagnitude, theirs.umbralMagnitude, MAGNITUDE_TOLERANCE);
        const double penumbralDepth = theirs.penumbralMagnitude;
        const double partialDepth = theirs.umbralMagnitude;
        const double totalDepth = theirs.umbralMagnitude - 1.0;
        ExpectContact("P1", e.penumbralBegin, theirs.penumbralBegin, penumbralDepth, contacts);
        ExpectContact("U1", e.partialBegin, theirs.partialBegin, partialDepth, contacts);
        ExpectContact("U2", e.totalBegin, theirs.totalBegin, totalDepth, contacts);
        ExpectContact("U3", e.totalEnd, theirs.totalEnd, totalDepth, contacts);
        ExpectContact("U4", e.partialEnd, theirs.partialEnd, partialDepth, contacts);
        ExpectContact("P4", e.penumbralEnd, theirs.penumbralEnd, penumbralDepth, contacts);
    }
    for (; next < ours.size(); ++next) {
        EXPECT_LT(ours[next].penumbralMagnitude, SHALLOWEST_PENUMBRAL) << "extra eclipse at " << ours[next].greatest;
        ++shallowEitherWay;
    }
    for (const Errors *errors : {&greatest, &greatestDynamical, &penumbral, &umbral, &contacts.square, &contacts.grazing})
        errors->Print();
    std::printf("penumbral eclipses under %.3f found by one side only: %d\n", SHALLOWEST_PENUMBRAL, shallowEitherWay);
    EXPECT_EQ(greatest.count + shallowEitherWay, static_cast<int>(std::max(reference.size(), ours.size())));
}

// Over the whole range the contacts come in their order about the greatest
// instant, those of the deeper shadows within those of the shallower, and the
// magnitudes match the kind: what any eclipse, not only the reference's,
// must show.
TEST(LunarEclipsesBetween, ContactsComeInOrderAndMagnitudesMatchTheKind)
{
    const std::vector<LunarEclipse> all = LunarEclipsesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND);
    ASSERT_GE(all.size(), 680u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const LunarEclipse &e = all[i];
        SCOPED_TRACE(testing::Message() << "eclipse of " << e.greatest << " s");
        if (i > 0) {
            ASSERT_GT(e.greatest, all[i - 1].greatest);
        }
        EXPECT_GT(e.penumbralMagnitude, 0.0);
        // The penumbra's width is the Sun's diameter over the Moon's: 0.88
        // (the Moon near, the Sun far) to 1.12 (the other way about).
        EXPECT_GT(e.penumbralMagnitude - e.umbralMagnitude, 0.86);
        EXPECT_LT(e.penumbralMagnitude - e.umbralMagnitude, 1.14);
        ASSERT_EQ(e.partialBegin.has_value(), e.umbralMagnitude > 0.0);
        ASSERT_EQ(e.totalBegin.has_value(), e.umbralMagnitude >= 1.0);
        EXPECT_EQ(e.kind, e.umbralMagnitude >= 1.0  ? LunarEclipseKind::Total
                          : e.umbralMagnitude > 0.0 ? LunarEclipseKind::Partial
                                                    : LunarEclipseKind::Penumbral);
        std::vector<SkySeconds> order{e.penumbralBegin};
        for (const auto &contact : {e.partialBegin, e.totalBegin})
            if (contact)
                order.push_back(*contact);
        order.push_back(e.greatest);
        for (const auto &contact : {e.totalEnd, e.partialEnd})
            if (contact)
                order.push_back(*contact);
        order.push_back(e.penumbralEnd);
        for (std::size_t k = 1; k < order.size(); ++k)
            EXPECT_LT(order[k - 1], order[k]) << "contact " << k;
        // No penumbral eclipse lasts more than about six and a half hours.
        EXPECT_LT(e.penumbralEnd - e.penumbralBegin, 6.5 * SECONDS_PER_HOUR);
    }
}

TEST(LunarEclipsesBetween, Edges)
{
    using enum LunarEclipseKind;
    struct Row
    {
        const char *name;
        SkySeconds from, to;
        std::vector<LunarEclipseKind> kinds;
    };
    const Row rows[] = {
        {"two a month apart, March 1904", UtSeconds(1904, 3, 1), UtSeconds(1904, 4, 5), {Penumbral, Penumbral}},
        {"four in 2020", UtSeconds(2020, 1, 1), UtSeconds(2021, 1, 1) - 1, {Penumbral, Penumbral, Penumbral, Penumbral}},
        {"four in 1973, a year of seven eclipses", UtSeconds(1973, 1, 1), UtSeconds(1974, 1, 1) - 1,
         {Penumbral, Penumbral, Penumbral, Partial}},
        {"barely touching the penumbra, July 2027", UtSeconds(2027, 7, 18), UtSeconds(2027, 7, 19), {Penumbral}},
        {"total penumbral, April 2070", UtSeconds(2070, 4, 25), UtSeconds(2070, 4, 26), {Penumbral}},
        {"total penumbral within 0.002 of the umbra, March 1988", UtSeconds(1988, 3, 3), UtSeconds(1988, 3, 4),
         {Penumbral}},
        {"the years' first, June 1900", UtSeconds(1900, 1, 1), UtSeconds(1900, 7, 1), {Penumbral}},
        {"the range's last, October 2200", UtSeconds(2200, 10, 1), SKY_LAST_SECOND, {Partial}},
        {"a total one, March 2026", UtSeconds(2026, 3, 3), UtSeconds(2026, 3, 4), {Total}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<LunarEclipse> found = LunarEclipsesBetween(row.from, row.to);
        ASSERT_EQ(found.size(), row.kinds.size());
        for (std::size_t i = 0; i < found.size(); ++i) {
            EXPECT_EQ(found[i].kind, row.kinds[i]) << i;
            const LunarEclipseReference *reference = ReferenceNear(found[i].greatest);
            ASSERT_NE(reference, nullptr) << i;
            EXPECT_EQ(reference->eclipse.kind, row.kinds[i]) << i;
            EXPECT_NEAR(found[i].penumbralMagnitude, reference->eclipse.penumbralMagnitude, MAGNITUDE_TOLERANCE) << i;
            // Each is the eclipse of its own lunation.
            const std::optional<LunarEclipse> again = LunarEclipseOfLunation(found[i].lunation);
            ASSERT_TRUE(again.has_value()) << i;
            EXPECT_EQ(again->greatest, found[i].greatest) << i;
        }
    }
}

TEST(LunarEclipsesBetween, ShallowAndTotalPenumbralMagnitudes)
{
    const std::vector<LunarEclipse> barely = LunarEclipsesBetween(UtSeconds(2027, 7, 18), UtSeconds(2027, 7, 19));
    ASSERT_EQ(barely.size(), 1u);
    EXPECT_GT(barely[0].penumbralMagnitude, 0.0);
    EXPECT_LT(barely[0].penumbralMagnitude, SHALLOWEST_PENUMBRAL);
    // Some ten minutes in the penumbra.
    EXPECT_LT(barely[0].penumbralEnd - barely[0].penumbralBegin, 20.0 * SECONDS_PER_MINUTE);
    const std::vector<LunarEclipse> whole = LunarEclipsesBetween(UtSeconds(2070, 4, 25), UtSeconds(2070, 4, 26));
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_GT(whole[0].penumbralMagnitude, 1.0);
    EXPECT_LT(whole[0].umbralMagnitude, 0.0);
}

// The sky's margin before 1900 has the partial eclipse of 17 December 1899,
// which the reference of the years leaves out; its contacts lie within it.
TEST(LunarEclipsesBetween, TheMarginBeforeTheYearsHasItsEclipse)
{
    const std::vector<LunarEclipse> margin = LunarEclipsesBetween(SKY_FIRST_SECOND, UtSeconds(1900, 1, 1) - 1.0);
    ASSERT_EQ(margin.size(), 1u);
    EXPECT_EQ(margin[0].kind, LunarEclipseKind::Partial);
    EXPECT_GE(margin[0].penumbralBegin, SKY_FIRST_SECOND);
    EXPECT_GE(margin[0].greatest, UtSeconds(1899, 12, 17));
    EXPECT_LT(margin[0].greatest, UtSeconds(1899, 12, 18));
}

TEST(LunarEclipsesBetween, RefusesWhatLiesOutsideTheSky)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(LunarEclipsesBetween(UtSeconds(2026, 4, 1), UtSeconds(2026, 3, 1)).empty());
    EXPECT_TRUE(LunarEclipsesBetween(nan, UtSeconds(2026, 4, 1)).empty());
    EXPECT_TRUE(LunarEclipsesBetween(UtSeconds(2026, 3, 1), nan).empty());
    EXPECT_TRUE(LunarEclipsesBetween(UtSeconds(1800, 1, 1), UtSeconds(1899, 1, 1)).empty());
    EXPECT_TRUE(LunarEclipsesBetween(UtSeconds(2202, 1, 1), UtSeconds(2300, 1, 1)).empty());
    // Lunations far outside the years have no eclipse to give.
    EXPECT_FALSE(LunarEclipseOfLunation(-5000).has_value());
    EXPECT_FALSE(LunarEclipseOfLunation(5000).has_value());
}

} // namespace
