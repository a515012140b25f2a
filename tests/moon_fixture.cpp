// SPDX-License-Identifier: MIT
#include "moon_fixture.h"

#include "sky_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// A UT instant as the script writes it, "1900-01-20T00:00:00Z".
bool ReadInstant(const char *text, SkySeconds &seconds)
{
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
    // All six numbers must convert, or the instant is refused and `seconds` keeps its value;
    // "1900-01-20T00:00:00Z" gives 1900, 1, 20, 0, 0, 0.
    if (std::sscanf(text, "%d-%d-%dT%d:%d:%dZ", &y, &mo, &d, &h, &mi, &s) != 6)
        return false;
    seconds = UtSeconds(y, mo, d, h, mi, s);
    return true;
}

// An instant or "none".
bool ReadEvent(const char *text, std::optional<SkySeconds> &event)
{
    // "none" marks an event absent from that row and leaves the optional empty.
    if (std::string(text) == "none") {
        event.reset();
        return true;
    }
    SkySeconds seconds = 0.0;
    if (!ReadInstant(text, seconds))
        return false;
    event = seconds;
    return true;
}

std::vector<std::string> Lines(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream file(path);
    EXPECT_TRUE(file.is_open()) << path;
    std::string line;
    // Blank lines and lines starting with '#' are skipped, so only data rows reach the readers; a
    // file that cannot be opened fails the test and yields no lines.
    while (std::getline(file, line))
        if (!line.empty() && line[0] != '#')
            lines.push_back(line);
    return lines;
}

} // namespace

std::vector<SkyReference> ReadSkyReference(const std::string &path)
{
    std::vector<SkyReference> rows;
    for (const std::string &line : Lines(path)) {
        SkyReference row;
        char at[32] = {}, newMoon[32] = {}, name[32] = {};
        // Nine whitespace-separated fields in order: instant, latitude, longitude, illuminated
        // percent, new moon instant, chi, q, altitude, phase name. The `%31s` widths keep each
        // word within its 32-byte buffer.
        const bool read = std::sscanf(line.c_str(), "%31s %lf %lf %lf %31s %lf %lf %lf %31s", at, &row.place.latitude,
                                      &row.place.longitude, &row.illuminated, newMoon, &row.chi, &row.q, &row.altitude,
                                      name) == 9 &&
                          ReadInstant(at, row.at) && ReadInstant(newMoon, row.newMoon);
        // ADD_FAILURE does not stop the test, so the remaining lines still load.
        if (!read) {
            ADD_FAILURE() << "unreadable fixture line: " << line;
            continue;
        }
        row.name = name;
        rows.push_back(row);
    }
    return rows;
}

std::vector<RiseReference> ReadRiseReference(const std::string &path)
{
    std::vector<RiseReference> rows;
    for (const std::string &line : Lines(path)) {
        RiseReference row;
        char zone[64] = {}, rise[32] = {}, set[32] = {};
        int y = 0, m = 0, d = 0;
        // Eight fields: zone, latitude, longitude, a Y-M-D local day, then rise and set, each an
        // instant or "none".
        const bool read = std::sscanf(line.c_str(), "%63s %lf %lf %d-%d-%d %31s %31s", zone, &row.place.latitude,
                                      &row.place.longitude, &y, &m, &d, rise, set) == 8 &&
                          ReadEvent(rise, row.rise) && ReadEvent(set, row.set);
        if (!read) {
            ADD_FAILURE() << "unreadable fixture line: " << line;
            continue;
        }
        row.zone = zone;
        row.day = std::chrono::year{y} / m / d;
        rows.push_back(row);
    }
    return rows;
}
