// SPDX-License-Identifier: MIT
// OLE Automation dates: every calendar conversion goes through one serial day count.

#include "dates/ole_date.h"

#include <array>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

using namespace std::chrono;

constexpr int MIN_YEAR = OLE_FIRST_YEAR;
constexpr int MAX_YEAR = OLE_LAST_YEAR;

static_assert(OLE_EPOCH.time_since_epoch().count() == -25569);

// Serial day numbers (days since 30 December 1899) of the convertible range.
constexpr long long FIRST_SERIAL = (sys_days{year{MIN_YEAR} / January / 1} - OLE_EPOCH).count();
constexpr long long LAST_SERIAL = (sys_days{year{MAX_YEAR} / December / 31} - OLE_EPOCH).count();
static_assert(FIRST_SERIAL == -657434);
static_assert(LAST_SERIAL == 2958465);

constexpr std::array<const char *, 12> MONTH_ABBREVIATIONS = {
    "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char *, 12> MONTH_NAMES = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<const char *, 7> WEEKDAY_NAMES = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The value for a serial day and a time of day, in the OLE convention: before
// day 0 the time of day is subtracted, so that -1.25 is 29 December 1899 06:00.
double ValueFromSerial(long long serial, double timeOfDay)
{
    const double day = static_cast<double>(serial);
    return serial >= 0 ? day + timeOfDay : day - timeOfDay;
}

// Serial day of a year, month (any integer, carried into the year) and day of
// that month (any integer, counted on from its first day).
// False when the year leaves what the calendar types can hold.
bool SerialFromCivil(long long y, long long m, long long d, long long &serial)
{
    y += (m - 1 >= 0 ? (m - 1) / 12 : -((12 - m) / 12)); // floor((m - 1) / 12)
    m = ((m - 1) % 12 + 12) % 12 + 1;                     // 1..12
    if (y < -30000 || y > 30000)
        return false;
    const sys_days first = sys_days{year{static_cast<int>(y)} / month{static_cast<unsigned>(m)} / 1};
    serial = (first - OLE_EPOCH).count() + (d - 1);
    return true;
}

std::string TwoDigits(int n)
{
    std::string text(2, '0');
    text[0] = static_cast<char>('0' + (n / 10) % 10);
    text[1] = static_cast<char>('0' + n % 10);
    return text;
}

std::string Padded(int n, std::size_t width, char pad)
{
    std::string text = std::to_string(n < 0 ? -n : n);
    if (text.size() < width)
        text.insert(0, width - text.size(), pad);
    return n < 0 ? "-" + text : text;
}

// The serial day and the second of that day (0..86399) of a date, the time of
// day rounded to the whole second; false without calendar fields.
bool SplitValue(const OleDate &date, long long &serial, long long &seconds)
{
    if (date.status != OleDateStatus::Valid || !std::isfinite(date.value))
        return false;
    const double continuous = ContinuousDays(date.value);
    // Well outside the convertible range: refuse before any integer conversion.
    if (continuous < FIRST_SERIAL - 2.0 || continuous > LAST_SERIAL + 2.0)
        return false;

    serial = static_cast<long long>(continuous); // within +-3e6; toward zero, then down
    if (static_cast<double>(serial) > continuous)
        --serial;
    seconds = std::llround((continuous - static_cast<double>(serial)) * SECONDS_PER_DAY); // 0..86400
    if (seconds >= static_cast<long long>(SECONDS_PER_DAY)) {
        ++serial;
        seconds = 0;
    }
    return serial >= FIRST_SERIAL && serial <= LAST_SERIAL;
}

} // namespace

double ContinuousDays(double value)
{
    if (value > -HALF_SECOND)
        return value;
    const double c = std::ceil(value);
    return c - (value - c);
}

double FromContinuousDays(double days)
{
    if (days > -HALF_SECOND)
        return days;
    const double f = std::floor(days);
    return f + (f - days);
}

OleDate OleDate::Now()
{
    return FromTime(std::time(nullptr));
}

OleDate OleDate::FromTime(std::time_t seconds)
{
    std::tm local{};
    if (seconds == static_cast<std::time_t>(-1) || localtime_r(&seconds, &local) == nullptr)
        return OleDate{0.0, OleDateStatus::Invalid};
    return FromFields(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                      local.tm_min, local.tm_sec);
}

OleDate OleDate::FromFields(int year, int month, int day, int hour, int minute, int second)
{
    // Out-of-range fields are carried arithmetically so that the round trip
    // below can see that they did not survive; a value that would mean nothing
    // at all is left at 0.0.
    long long serial = 0;
    if (!SerialFromCivil(year, month, day, serial))
        return OleDate{0.0, OleDateStatus::Invalid};

    const double timeOfDay =
        (static_cast<double>(hour) * 3600.0 + minute * 60.0 + second) / SECONDS_PER_DAY;
    OleDate date{ValueFromSerial(serial, timeOfDay), OleDateStatus::Valid};

    OleDateFields back;
    const bool same = date.ToFields(back) && back.year == year && back.month == month &&
                      back.day == day && back.hour == hour && back.minute == minute &&
                      back.second == second;
    if (!same)
        date.status = OleDateStatus::Invalid;
    return date;
}

bool OleDate::ToFields(OleDateFields &fields) const
{
    long long serial = 0;
    long long seconds = 0;
    if (!SplitValue(*this, serial, seconds))
        return false;

    const sys_days sd = OLE_EPOCH + std::chrono::days{serial};
    const year_month_day ymd{sd};
    fields.year = static_cast<int>(ymd.year());
    fields.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    fields.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    fields.dayOfWeek = static_cast<int>(weekday{sd}.c_encoding());
    fields.dayOfYear = static_cast<int>((sd - sys_days{ymd.year() / January / 1}).count()) + 1;
    fields.hour = static_cast<int>(seconds / 3600);
    fields.minute = static_cast<int>(seconds / 60 % 60);
    fields.second = static_cast<int>(seconds % 60);
    return true;
}

bool OleDate::SerialDay(long long &serial) const
{
    long long seconds = 0;
    return SplitValue(*this, serial, seconds);
}

int OleDate::GetYear() const
{
    OleDateFields fields;
    return ToFields(fields) ? fields.year : -1;
}

int OleDate::GetMonth() const
{
    OleDateFields fields;
    return ToFields(fields) ? fields.month : -1;
}

int OleDate::GetDay() const
{
    OleDateFields fields;
    return ToFields(fields) ? fields.day : -1;
}

OleDate &OleDate::AddDays(double days)
{
    value = FromContinuousDays(ContinuousDays(value) + days);
    return *this;
}

OleDate &OleDate::SubtractDays(double days)
{
    value = FromContinuousDays(ContinuousDays(value) - days);
    return *this;
}

std::string OleDate::Format(std::string_view pattern) const
{
    if (status == OleDateStatus::Null)
        return {};
    OleDateFields f;
    if (!ToFields(f))
        return "Invalid DateTime";

    // Expanded here rather than by strftime so that the names stay English and
    // the digits plain whatever locale the process has been given.
    std::string text;
    text.reserve(pattern.size() + 16);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%' || i + 1 == pattern.size()) {
            text += c;
            continue;
        }
        const char conversion = pattern[++i];
        switch (conversion) {
        case 'd': text += TwoDigits(f.day); break;
        case 'e': text += Padded(f.day, 2, ' '); break;
        case 'm': text += TwoDigits(f.month); break;
        case 'Y': text += std::to_string(f.year); break;
        case 'y': text += TwoDigits(f.year % 100); break;
        case 'C': text += TwoDigits(f.year / 100); break;
        case 'b':
        case 'h': text += MONTH_ABBREVIATIONS[f.month - 1]; break;
        case 'B': text += MONTH_NAMES[f.month - 1]; break;
        case 'a': text += std::string_view(WEEKDAY_NAMES[f.dayOfWeek]).substr(0, 3); break;
        case 'A': text += WEEKDAY_NAMES[f.dayOfWeek]; break;
        case 'u': text += std::to_string(f.dayOfWeek == 0 ? 7 : f.dayOfWeek); break;
        case 'w': text += std::to_string(f.dayOfWeek); break;
        case 'j': text += Padded(f.dayOfYear, 3, '0'); break;
        case 'H': text += TwoDigits(f.hour); break;
        case 'I': text += TwoDigits(f.hour % 12 == 0 ? 12 : f.hour % 12); break;
        case 'M': text += TwoDigits(f.minute); break;
        case 'S': text += TwoDigits(f.second); break;
        case 'p': text += f.hour < 12 ? "AM" : "PM"; break;
        case 'D': text += TwoDigits(f.month) + '/' + TwoDigits(f.day) + '/' + TwoDigits(f.year % 100); break;
        case 'F': text += Padded(f.year, 4, '0') + '-' + TwoDigits(f.month) + '-' + TwoDigits(f.day); break;
        case 'T': text += TwoDigits(f.hour) + ':' + TwoDigits(f.minute) + ':' + TwoDigits(f.second); break;
        case 'R': text += TwoDigits(f.hour) + ':' + TwoDigits(f.minute); break;
        case 'n': text += '\n'; break;
        case 't': text += '\t'; break;
        case '%': text += '%'; break;
        default: // an unknown conversion is copied as it stands, as the C library does
            text += '%';
            text += conversion;
            break;
        }
    }
    return text;
}

std::int64_t WholeHours(double span)
{
    const double hours = span >= 0 ? (span + HALF_SECOND) * 24.0 : (span - HALF_SECOND) * 24.0;
    // Spans far beyond any date saturate instead of overflowing the conversion.
    constexpr double LIMIT = 9.0e18;
    if (!(hours > -LIMIT))
        return std::numeric_limits<std::int64_t>::min();
    if (!(hours < LIMIT))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(hours);
}

double DaysBetween(const OleDate &first, const OleDate &second)
{
    const double span = ContinuousDays(second.value) - ContinuousDays(first.value);
    return static_cast<double>(WholeHours(span)) / 24.0;
}
