// SPDX-License-Identifier: MIT
#include "eclipse_fixture.h"

#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

// "YYYY-MM-DDTHH:MM:SSZ" as seconds since 1970; "-" as none; false for
// anything else.
bool ReadInstant(const std::string &text, std::optional<SkySeconds> &instant)
{
    // "-" stands for an instant that does not exist and empties `instant`.
    if (text == "-") {
        instant.reset();
        return true;
    }
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    char zone = 0;
    // %c takes the character after the seconds. A count below 7 means a field was missing, and
    // anything other than 'Z' means the instant is not in UT. Characters after the 'Z' are not
    // checked.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &zone) != 7 || zone != 'Z')
        return false;
    instant = UtSeconds(y, mo, d, h, mi, s);
    return true;
}

// For a field that must have an instant: "-" is read without error but fails here, because it
// leaves `read` empty.
bool ReadInstant(const std::string &text, SkySeconds &instant)
{
    std::optional<SkySeconds> read;
    if (!ReadInstant(text, read) || !read)
        return false;
    instant = *read;
    return true;
}

// Every line of the file that is not a comment, as its words, each line
// handed to `read`; a line `read` refuses fails the test.
template <typename Read>
void ForEachLine(const std::string &path, Read read)
{
    // A missing file fails the test, but the loop below then reads nothing and the function
    // returns no rows.
    std::ifstream file(path);
    EXPECT_TRUE(file.is_open()) << path;
    std::string line;
    while (std::getline(file, line)) {
        // Blank lines and lines starting with '#' are skipped before any parsing.
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream words(line);
        // The failure is recorded and reading continues. The lambdas return false before
        // push_back, so the bad line adds no row.
        if (!read(words))
            ADD_FAILURE() << "unreadable fixture line: " << line;
    }
}

// This is a linear search by `name`, so only kinds listed in `kinds` can be read. When nothing
// matches, `kind` is left untouched and the result is false.
template <typename Kind, std::size_t N>
bool ReadKind(const std::string &text, const std::array<Kind, N> &kinds, const char *(*name)(Kind), Kind &kind)
{
    for (const Kind candidate : kinds) {
        if (text == name(candidate)) {
            kind = candidate;
            return true;
        }
    }
    return false;
}

constexpr std::array LUNAR_KINDS = {LunarEclipseKind::Penumbral, LunarEclipseKind::Partial, LunarEclipseKind::Total};
constexpr std::array SOLAR_KINDS = {SolarEclipseKind::Partial, SolarEclipseKind::Annular, SolarEclipseKind::Total,
                                    SolarEclipseKind::Hybrid};

} // namespace

// Total leaves the switch and falls to the final return, so every path returns a name. Any value
// outside the enumeration also gives "total".
const char *LunarKindName(LunarEclipseKind kind)
{
    switch (kind) {
    case LunarEclipseKind::Penumbral:
        return "penumbral";
    case LunarEclipseKind::Partial:
        return "partial";
    case LunarEclipseKind::Total:
        break;
    }
    return "total";
}

// Hybrid takes the same path after the switch as Total does in LunarKindName.
const char *SolarKindName(SolarEclipseKind kind)
{
    switch (kind) {
    case SolarEclipseKind::Partial:
        return "partial";
    case SolarEclipseKind::Annular:
        return "annular";
    case SolarEclipseKind::Total:
        return "total";
    case SolarEclipseKind::Hybrid:
        break;
    }
    return "hybrid";
}

std::vector<LunarEclipseReference> ReadLunarEclipseReference(const std::string &path)
{
    std::vector<LunarEclipseReference> rows;
    // Words in order: greatest instant, kind, penumbral and umbral magnitudes, the six contacts
    // p1, u1, u2, u3, u4, p4, then ΔT. Each ReadInstant call picks its overload from the type of
    // its field, and only the optional one accepts "-".
    ForEachLine(path, [&rows](std::istringstream &words) {
        std::string greatest, kind, p1, u1, u2, u3, u4, p4;
        LunarEclipseReference row;
        LunarEclipse &e = row.eclipse;
        // Extraction fails if a word is missing or a number is malformed. Words after ΔT are
        // ignored.
        if (!(words >> greatest >> kind >> e.penumbralMagnitude >> e.umbralMagnitude >> p1 >> u1 >> u2 >> u3 >> u4 >>
              p4 >> row.deltaT))
            return false;
        if (!ReadInstant(greatest, e.greatest) || !ReadKind(kind, LUNAR_KINDS, LunarKindName, e.kind) ||
            !ReadInstant(p1, e.penumbralBegin) || !ReadInstant(u1, e.partialBegin) || !ReadInstant(u2, e.totalBegin) ||
            !ReadInstant(u3, e.totalEnd) || !ReadInstant(u4, e.partialEnd) || !ReadInstant(p4, e.penumbralEnd))
            return false;
        rows.push_back(row);
        return true;
    });
    return rows;
}

std::vector<SolarEclipseReference> ReadSolarEclipseReference(const std::string &path)
{
    std::vector<SolarEclipseReference> rows;
    // Words in order: greatest instant, kind, magnitude, gamma, ΔT.
    ForEachLine(path, [&rows](std::istringstream &words) {
        std::string greatest, kind;
        SolarEclipseReference row;
        SolarEclipse &e = row.eclipse;
        if (!(words >> greatest >> kind >> e.magnitude >> e.gamma >> row.deltaT))
            return false;
        if (!ReadInstant(greatest, e.greatest) || !ReadKind(kind, SOLAR_KINDS, SolarKindName, e.kind))
            return false;
        rows.push_back(row);
        return true;
    });
    return rows;
}

std::vector<ApsisReference> ReadApsisReference(const std::string &path)
{
    std::vector<ApsisReference> rows;
    ForEachLine(path, [&rows](std::istringstream &words) {
        std::string kind, instant;
        ApsisReference row;
        // Words in order: kind, instant, distance in km, ΔT. A kind other than "perigee" or
        // "apogee" rejects the line, so the test below has only two cases.
        if (!(words >> kind >> instant >> row.apsis.distanceKm >> row.deltaT) ||
            !ReadInstant(instant, row.apsis.seconds) || (kind != "perigee" && kind != "apogee"))
            return false;
        row.apsis.kind = kind == "perigee" ? ApsisKind::Perigee : ApsisKind::Apogee;
        rows.push_back(row);
        return true;
    });
    return rows;
}
