// SPDX-License-Identifier: MIT
#include "sky_fixture.h"

#include "basics/phase_index.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>

// Builds the instant from a chrono calendar day plus the time of day, so no local zone is
// involved. For example, UtSeconds(1970, 1, 2, 1) is 86400 + 3600 = 90000.
SkySeconds UtSeconds(int year, int month, int day, int hour, int minute, int second)
{
    using namespace std::chrono;
    const sys_days date{std::chrono::year{year} / month / day};
    return static_cast<double>((date.time_since_epoch() + hours{hour} + minutes{minute} + seconds{second}).count());
}

std::vector<SkyPhase> ReadSkyFixture(const std::string &path)
{
    // Maps each phase word a fixture line may start with to its phase index.
    static const std::map<std::string, int> KINDS = {
        {"new", NEW_MOON}, {"first", FIRST_QUARTER}, {"full", FULL_MOON}, {"last", LAST_QUARTER}};
    std::vector<SkyPhase> phases;
    std::ifstream file(path);
    // EXPECT_TRUE records the failure but does not stop the read. A file that cannot be opened
    // yields an empty vector, because getline fails at once.
    EXPECT_TRUE(file.is_open()) << path;
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        // %7s reads at most seven characters, which leaves room in the buffer for the terminator.
        char kind[8] = {};
        int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
        // The lookup is made with the phase word only when all seven fields were read; otherwise
        // the empty text is looked up, and the line is reported. A line such as "full
        // 2027-01-22T12:17:00Z" gives FULL_MOON at UtSeconds(2027, 1, 22, 12, 17, 0).
        const auto kindAt = KINDS.find(std::sscanf(line.c_str(), "%7s %d-%d-%dT%d:%d:%dZ", kind, &y, &mo, &d, &h, &mi, &s) == 7
                                           ? kind
                                           : "");
        if (kindAt == KINDS.end()) {
            ADD_FAILURE() << "unreadable fixture line: " << line;
            continue;
        }
        phases.push_back({kindAt->second, UtSeconds(y, mo, d, h, mi, s)});
    }
    return phases;
}
