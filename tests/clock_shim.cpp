// SPDX-License-Identifier: MIT
// Loaded with LD_PRELOAD: the program's clock reads SELENAR_TEST_CLOCK
// (seconds since 1970) instead of the system's, so that tests can set it
// outside the calendar.

#include <cstdlib>
#include <ctime>

extern "C" std::time_t time(std::time_t *out)
{
    const char *text = std::getenv("SELENAR_TEST_CLOCK");
    timespec now{};
    if (text != nullptr)
        now.tv_sec = static_cast<std::time_t>(std::strtoll(text, nullptr, 10));
    else
        clock_gettime(CLOCK_REALTIME, &now);
    if (out != nullptr)
        *out = now.tv_sec;
    return now.tv_sec;
}
