// SPDX-License-Identifier: MIT
// Solar eclipses on the Earth as a whole against a reference made with an
// independent ephemeris (PyEphem) over 1900-2200: every one found and none
// more, the kind (a hybrid that is one within a whisker may read as total or
// annular: counted), the greatest instant and the magnitude; total ones at the
// range's ends, hybrids, non-central ones, and the spans refused.

#include "ephemeris/solar_eclipse.h"
#include "eclipse_fixture.h"
#include "moon_fixture.h"
#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

constexpr double INSTANT_TOLERANCE = 120.0; // seconds
constexpr double MAGNITUDE_TOLERANCE = 0.01;
// A hybrid read as total or annular, or the other way, is allowed only this
// near the boundary between the two: its magnitude within this of 1.
constexpr double HYBRID_BOUNDARY = 0.01;

const std::vector<SolarEclipseReference> &Reference()
{
    static const std::vector<SolarEclipseReference> reference = ReadSolarEclipseReference(SOLAR_ECLIPSES_FIXTURE);
    return reference;
}

bool HybridOrNear(SolarEclipseKind kind)
{
    return kind == SolarEclipseKind::Hybrid || kind == SolarEclipseKind::Total || kind == SolarEclipseKind::Annular;
}

// Each reference entry is paired with ours by index, so the two lists must come in the same order;
// the matching count asserted below is what makes that pairing meaningful.
TEST(SolarEclipsesBetween, AgreesWithTheReferenceOverTheWholeRange)
{
    const std::vector<SolarEclipseReference> &reference = Reference();
    ASSERT_GE(reference.size(), 670u);
    // The span runs from the first second of SKY_FIRST_YEAR to one second before the year after
    // SKY_LAST_YEAR begins, so the whole last year is included.
    const std::vector<SolarEclipse> ours =
        SolarEclipsesBetween(UtSeconds(SKY_FIRST_YEAR, 1, 1), UtSeconds(SKY_LAST_YEAR + 1, 1, 1) - 1.0);
    // A missed or extra eclipse fails here at once, instead of showing up as a run of instant
    // mismatches once the index pairing slips.
    ASSERT_EQ(ours.size(), reference.size());
    // Each Errors collects absolute differences for the summary printed after the loop; gamma is
    // only gathered and printed, never asserted.
    Errors greatest{"greatest eclipse (UT)", "s"};
    Errors magnitude{"magnitude", ""};
    Errors gamma{"gamma", "Earth radii"};
    int hybridsRead = 0;
    int hybridsAsOther = 0;
    for (std::size_t i = 0; i < ours.size(); ++i) {
        const SolarEclipse &e = ours[i];
        const SolarEclipse &theirs = reference[i].eclipse;
        SCOPED_TRACE(testing::Message() << "eclipse of " << theirs.greatest << " s");
        const double error = std::fabs(e.greatest - theirs.greatest);
        greatest.Add(error);
        // ASSERT rather than EXPECT: an instant more than two minutes off stops the test, because
        // every later pairing would then be in doubt.
        ASSERT_LE(error, INSTANT_TOLERANCE);
        magnitude.Add(std::fabs(e.magnitude - theirs.magnitude));
        // Magnitudes are compared as an absolute difference, so 0.95 against 0.958 passes but
        // fails at 0.961; a miss is reported and the loop goes on.
        EXPECT_NEAR(e.magnitude, theirs.magnitude, MAGNITUDE_TOLERANCE);
        gamma.Add(std::fabs(e.gamma - theirs.gamma));
        if (theirs.kind == SolarEclipseKind::Hybrid)
            ++hybridsRead;
        // The kind check is skipped, and counted, only when the kinds differ, both are hybrid,
        // total or annular, one of them is hybrid, and the reference magnitude lies within 0.01 of
        // 1. Ours Total against a reference Hybrid of 1.004 passes; Total against Annular is never
        // excused; a Hybrid at 1.02 read as Total is checked and fails.
        if (e.kind != theirs.kind && HybridOrNear(e.kind) && HybridOrNear(theirs.kind) &&
            (e.kind == SolarEclipseKind::Hybrid || theirs.kind == SolarEclipseKind::Hybrid) &&
            std::fabs(theirs.magnitude - 1.0) < HYBRID_BOUNDARY) {
            ++hybridsAsOther;
            continue;
        }
        // Names are compared rather than enum values so that a failure prints readable kinds.
        EXPECT_EQ(SolarKindName(e.kind), std::string(SolarKindName(theirs.kind)));
    }
    for (const Errors *errors : {&greatest, &magnitude, &gamma})
        errors->Print();
    std::printf("hybrids in the reference: %d; read as another kind near the boundary, or another kind as hybrid: %d\n",
                hybridsRead, hybridsAsOther);
}

// What any eclipse must show: the kind matches the magnitude and gamma.
TEST(SolarEclipsesBetween, KindsMatchTheirMagnitudesAndGamma)
{
    const std::vector<SolarEclipse> all = SolarEclipsesBetween(SKY_FIRST_SECOND, SKY_LAST_SECOND);
    ASSERT_GE(all.size(), 670u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const SolarEclipse &e = all[i];
        SCOPED_TRACE(testing::Message() << "eclipse of " << e.greatest << " s");
        // Strictly increasing instants mean the list is sorted and holds no eclipse twice.
        if (i > 0) {
            ASSERT_GT(e.greatest, all[i - 1].greatest);
        }
        EXPECT_GT(e.magnitude, 0.0);
        // The Earth's outline lies between the polar and the equatorial radius.
        if (e.central)
            EXPECT_LT(std::fabs(e.gamma), 1.0);
        else
            EXPECT_GT(std::fabs(e.gamma), 0.996);
        // The penumbra reaches some 0.55 Earth radii beyond the limb.
        EXPECT_LT(std::fabs(e.gamma), 1.6);
        // The kind must agree with the magnitude: below 1 for partial and annular, above 1 for
        // total, and from 1 up to just under 1.03 for hybrid. A total or annular one may still be
        // non-central, as the Edges rows show.
        switch (e.kind) {
        case SolarEclipseKind::Partial:
            EXPECT_FALSE(e.central);
            EXPECT_LT(e.magnitude, 1.0);
            break;
        case SolarEclipseKind::Annular:
            EXPECT_LT(e.magnitude, 1.0);
            break;
        case SolarEclipseKind::Total:
            EXPECT_GT(e.magnitude, 1.0);
            break;
        case SolarEclipseKind::Hybrid:
            EXPECT_TRUE(e.central);
            EXPECT_GE(e.magnitude, 1.0);
            EXPECT_LT(e.magnitude, 1.03);
            break;
        }
    }
}

TEST(SolarEclipsesBetween, Edges)
{
    using enum SolarEclipseKind;
    struct Row
    {
        const char *name;
        SkySeconds from, to;
        SolarEclipseKind kind;
        bool central;
    };
    // The first row starts at SKY_FIRST_SECOND and the second ends in 2200, so eclipses at both
    // ends of the range must still be found.
    const Row rows[] = {
        {"total at the range's start, May 1900", SKY_FIRST_SECOND, UtSeconds(1900, 5, 29), Total, true},
        {"total at the range's end, April 2200", UtSeconds(2200, 4, 14), UtSeconds(2200, 4, 15), Total, true},
        {"hybrid, April 2023", UtSeconds(2023, 4, 20), UtSeconds(2023, 4, 21), Hybrid, true},
        {"hybrid whose axis grazes the pole, October 1986", UtSeconds(1986, 10, 3), UtSeconds(1986, 10, 4), Hybrid,
         true},
        {"total, August 2017", UtSeconds(2017, 8, 21), UtSeconds(2017, 8, 22), Total, true},
        {"total whose axis misses the Earth, April 2043", UtSeconds(2043, 4, 9), UtSeconds(2043, 4, 10), Total, false},
        {"annular whose axis misses the Earth, April 2014", UtSeconds(2014, 4, 29), UtSeconds(2014, 4, 30), Annular,
         false},
        {"partial, October 2022", UtSeconds(2022, 10, 25), UtSeconds(2022, 10, 26), Partial, false},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::vector<SolarEclipse> found = SolarEclipsesBetween(row.from, row.to);
        // Each row's span is narrow enough to hold exactly one eclipse.
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].kind, row.kind);
        EXPECT_EQ(found[0].central, row.central);
        // The reference entry is found by greatest instant within one day rather than by index.
        const auto reference = std::find_if(Reference().begin(), Reference().end(), [&](const SolarEclipseReference &r) {
            return std::fabs(r.eclipse.greatest - found[0].greatest) < SECONDS_PER_DAY;
        });
        ASSERT_NE(reference, Reference().end());
        EXPECT_EQ(reference->eclipse.kind, row.kind);
        const std::optional<SolarEclipse> again = SolarEclipseOfLunation(found[0].lunation);
        ASSERT_TRUE(again.has_value());
        // Exact equality: looking the eclipse up by its lunation must give the very same instant
        // as the search over the span.
        EXPECT_EQ(again->greatest, found[0].greatest);
    }
}

// 1973 had seven eclipses; 2020 six; a year has at least two solar ones.
TEST(SolarEclipsesBetween, EveryYearHasTwoToFive)
{
    for (int year = SKY_FIRST_YEAR; year <= SKY_LAST_YEAR; ++year) {
        // The end is one second before the next year begins, so an eclipse in the first second of
        // a year is counted only once.
        const std::size_t count = SolarEclipsesBetween(UtSeconds(year, 1, 1), UtSeconds(year + 1, 1, 1) - 1.0).size();
        EXPECT_GE(count, 2u) << year;
        EXPECT_LE(count, 5u) << year;
    }
    // Of the seven eclipses of 1973, three are solar.
    EXPECT_EQ(SolarEclipsesBetween(UtSeconds(1973, 1, 1), UtSeconds(1974, 1, 1) - 1.0).size(), 3u);
}

TEST(SolarEclipsesBetween, RefusesWhatLiesOutsideTheSky)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A reversed span, a NaN start, and spans lying wholly before 1900 or after 2200 all give an
    // empty list rather than an error.
    EXPECT_TRUE(SolarEclipsesBetween(UtSeconds(2024, 5, 1), UtSeconds(2024, 4, 1)).empty());
    EXPECT_TRUE(SolarEclipsesBetween(nan, UtSeconds(2024, 5, 1)).empty());
    EXPECT_TRUE(SolarEclipsesBetween(UtSeconds(1800, 1, 1), UtSeconds(1899, 1, 1)).empty());
    EXPECT_TRUE(SolarEclipsesBetween(UtSeconds(2202, 1, 1), UtSeconds(2300, 1, 1)).empty());
    // Lunation numbers this far from zero give no eclipse.
    EXPECT_FALSE(SolarEclipseOfLunation(-5000).has_value());
    EXPECT_FALSE(SolarEclipseOfLunation(5000).has_value());
}

} // namespace
