// SPDX-License-Identifier: MIT
// zone.tab read with the C library's calls only: a status bar that asks for
// --json every few seconds reads it every time, so the lookup of one zone
// searches the text rather than building the whole table.

#include "places/zone_place.h"

#include "files/regular_file.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char DEFAULT_FOLDER[] = "/usr/share/zoneinfo";
constexpr char ZONE_TABLE[] = "zone.tab";
constexpr char ZONE_TABLE_1970[] = "zone1970.tab";
constexpr char LOCALTIME[] = "/etc/localtime";
constexpr char TIMEZONE_FILE[] = "/etc/timezone";
constexpr std::string_view ZONEINFO_PART = "zoneinfo/";
// The folders of the same zones with and without leap seconds.
constexpr std::string_view VARIANT_FOLDERS[] = {"posix/", "right/"};
// The tz database's area for zones that stand for no place.
constexpr std::string_view PLACELESS_AREA = "Etc/";
// Far more than any table or zone file the database has; a file this long
// is not one of its own.
constexpr std::size_t FILE_LIMIT = 1 << 20;
constexpr double MINUTES_PER_DEGREE = 60.0;
constexpr double SECONDS_PER_DEGREE = 3600.0;
constexpr int MINUTES_PER_HOUR = 60;
constexpr std::size_t LATITUDE_DEGREE_DIGITS = 2;
constexpr std::size_t LONGITUDE_DEGREE_DIGITS = 3;

// The whole file when it is a regular one of at most FILE_LIMIT bytes.
std::optional<FileBytes> ReadZoneFile(const std::string &path)
{
    return ReadSmallFile(path, FILE_LIMIT).bytes;
}

std::optional<FileBytes> ReadTableText(const std::string &folder)
{
    if (auto text = ReadZoneFile(folder + '/' + ZONE_TABLE))
        return text;
    return ReadZoneFile(folder + '/' + ZONE_TABLE_1970);
}

// A run of digits as a number, or -1.
int Digits(std::string_view text)
{
    if (text.empty())
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// ±DDMM[SS] or ±DDDMM[SS] as degrees.
std::optional<double> Angle(std::string_view text, std::size_t degreeDigits)
{
    if (text.size() < 1 + degreeDigits + 2 || (text[0] != '+' && text[0] != '-'))
        return std::nullopt;
    const std::string_view digits = text.substr(1);
    const std::size_t rest = digits.size() - degreeDigits;
    if (rest != 2 && rest != 4)
        return std::nullopt;
    const int degrees = Digits(digits.substr(0, degreeDigits));
    const int minutes = Digits(digits.substr(degreeDigits, 2));
    const int seconds = rest == 4 ? Digits(digits.substr(degreeDigits + 2)) : 0;
    if (degrees < 0 || minutes < 0 || seconds < 0 || minutes >= MINUTES_PER_HOUR || seconds >= MINUTES_PER_HOUR)
        return std::nullopt;
    const double angle = degrees + minutes / MINUTES_PER_DEGREE + seconds / SECONDS_PER_DEGREE;
    return text[0] == '-' ? -angle : angle;
}

// The fields of a table line split at tabs: country, coordinates, zone.
bool SplitLine(std::string_view line, std::string_view &coordinates, std::string_view &zone)
{
    if (line.empty() || line.front() == '#')
        return false;
    const std::size_t first = line.find('\t');
    if (first == std::string_view::npos)
        return false;
    const std::size_t second = line.find('\t', first + 1);
    if (second == std::string_view::npos)
        return false;
    const std::size_t third = line.find('\t', second + 1);
    coordinates = line.substr(first + 1, second - first - 1);
    zone = line.substr(second + 1, third == std::string_view::npos ? std::string_view::npos : third - second - 1);
    if (!zone.empty() && zone.back() == '\r')
        zone.remove_suffix(1);
    return true;
}

template <typename Visit>
void ForEachLine(std::string_view text, Visit visit)
{
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view coordinates;
        std::string_view zone;
        if (SplitLine(text.substr(0, end), coordinates, zone) && visit(coordinates, zone))
            return;
        if (end == std::string_view::npos)
            return;
        text.remove_prefix(end + 1);
    }
}

// The place the table gives the zone, searched in its text.
std::optional<GeoPlace> TablePlace(std::string_view text, std::string_view zone)
{
    std::optional<GeoPlace> place;
    // Only the lines where the zone's name occurs are split.
    for (std::size_t at = text.find(zone); at != std::string_view::npos; at = text.find(zone, at + 1)) {
        const std::size_t start = text.rfind('\n', at);
        const std::size_t lineStart = start == std::string_view::npos ? 0 : start + 1;
        ForEachLine(text.substr(lineStart, text.find('\n', at) - lineStart),
                    [&](std::string_view coordinates, std::string_view name) {
                        if (name == zone)
                            place = ParseZoneCoordinates(coordinates);
                        return true;
                    });
        if (place)
            return place;
    }
    return std::nullopt;
}

bool IsRegularFile(const std::string &path)
{
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The zone in a path to a zone file: the part after the last "zoneinfo/",
// without the leap-second folders.
std::optional<std::string> ZoneOfPath(std::string_view path)
{
    const std::size_t at = path.rfind(ZONEINFO_PART);
    if (at == std::string_view::npos)
        return std::nullopt;
    std::string_view zone = path.substr(at + ZONEINFO_PART.size());
    for (const std::string_view variant : VARIANT_FOLDERS) {
        if (zone.starts_with(variant))
            zone.remove_prefix(variant.size());
    }
    if (!IsZoneName(zone))
        return std::nullopt;
    return std::string(zone);
}

std::string_view FirstLine(std::string_view text)
{
    text = text.substr(0, text.find('\n'));
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// The path with every link, "." and ".." resolved; nothing when a part of it
// is missing.
std::optional<std::string> CanonicalPath(const std::string &path)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved)
        return std::nullopt;
    return std::string(resolved.get());
}

// What a symbolic link holds; nothing when the path is no link.
std::optional<std::string> LinkTarget(const std::string &path)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target)
        return std::nullopt;
    return std::string(target, static_cast<std::size_t>(length));
}

// The zone a symbolic link in the folder leads to, relative to the folder.
std::optional<std::string> LinkedZone(const std::string &zone, const std::string &folder)
{
    const std::optional<std::string> target = CanonicalPath(folder + '/' + zone);
    const std::optional<std::string> base = CanonicalPath(folder);
    if (!target || !base)
        return std::nullopt;
    const std::string inside = base->ends_with('/') ? *base : *base + '/';
    if (!target->starts_with(inside))
        return std::nullopt;
    const std::string relative = target->substr(inside.size());
    if (!IsZoneName(relative) || relative == zone)
        return std::nullopt;
    return relative;
}

// The zone of the table whose file is the file at the path, the end of its
// links: a hard link or a copy, as some systems install the database and
// /etc/localtime.
std::optional<std::string> SameFileZone(std::string_view table, const std::string &path, const std::string &folder)
{
    struct stat own {};
    if (::stat(path.c_str(), &own) != 0 || !S_ISREG(own.st_mode))
        return std::nullopt;
    std::optional<FileBytes> bytes;
    std::optional<std::string> found;
    ForEachLine(table, [&](std::string_view, std::string_view name) {
        const std::string other = folder + '/' + std::string(name);
        struct stat info {};
        if (::stat(other.c_str(), &info) != 0 || info.st_size != own.st_size)
            return false;
        if (info.st_dev == own.st_dev && info.st_ino == own.st_ino) {
            found = std::string(name);
            return true;
        }
        if (!bytes)
            bytes = ReadZoneFile(path);
        if (bytes && ReadZoneFile(other) == bytes) {
            found = std::string(name);
            return true;
        }
        return false;
    });
    return found;
}

// The zone a zone file's path names: the part after "zoneinfo/" of the path
// or of what it links to, as /etc/localtime is linked.
std::optional<std::string> NamedZone(const std::string &path)
{
    if (auto zone = ZoneOfPath(path))
        return zone;
    if (const std::optional<std::string> target = LinkTarget(path))
        return ZoneOfPath(*target);
    return std::nullopt;
}

// The zone of a zone file whose path names none: the zone of the folder's
// table that is the same file or has the same bytes.
std::optional<std::string> CopiedZone(const std::string &path, const std::string &folder)
{
    const std::optional<FileBytes> table = ReadTableText(folder);
    if (!table)
        return std::nullopt;
    return SameFileZone(*table, path, folder);
}

bool IsSameFile(const std::string &path, const std::string &other)
{
    struct stat one {};
    struct stat two {};
    return ::stat(path.c_str(), &one) == 0 && ::stat(other.c_str(), &two) == 0 && one.st_dev == two.st_dev &&
           one.st_ino == two.st_ino;
}

} // namespace

std::string ZoneInfoFolder()
{
    // glibc joins a zone's name to TZDIR as it stands, so that a relative
    // folder is read from the working directory, and takes its own folder for
    // an empty one (time/tzfile.c): the place must come from the file the
    // clock runs on.
    const char *folder = std::getenv("TZDIR");
    if (folder != nullptr && folder[0] != '\0')
        return folder;
    return DEFAULT_FOLDER;
}

bool IsZoneName(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.back() == '/')
        return false;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t end = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return false;
        start = end + 1;
    }
    return true;
}

std::optional<GeoPlace> ParseZoneCoordinates(std::string_view text)
{
    // The longitude starts at the second sign.
    const std::size_t split = text.find_first_of("+-", 1);
    if (split == std::string_view::npos)
        return std::nullopt;
    const std::optional<double> latitude = Angle(text.substr(0, split), LATITUDE_DEGREE_DIGITS);
    const std::optional<double> longitude = Angle(text.substr(split), LONGITUDE_DEGREE_DIGITS);
    if (!latitude || !longitude)
        return std::nullopt;
    const GeoPlace place{*latitude, *longitude};
    if (!IsGeoPlace(place))
        return std::nullopt;
    return place;
}

std::vector<ZoneEntry> ParseZoneTable(std::string_view text)
{
    std::vector<ZoneEntry> table;
    ForEachLine(text, [&](std::string_view coordinates, std::string_view zone) {
        if (const auto place = ParseZoneCoordinates(coordinates); place && IsZoneName(zone))
            table.push_back({std::string(zone), *place});
        return false;
    });
    return table;
}

std::optional<GeoPlace> ZoneTablePlace(std::string_view text, std::string_view zone)
{
    if (!IsZoneName(zone))
        return std::nullopt;
    return TablePlace(text, zone);
}

std::vector<ZoneEntry> ReadZoneTable(const std::string &folder)
{
    const std::optional<FileBytes> text = ReadTableText(folder);
    if (!text)
        return {};
    return ParseZoneTable(*text);
}

std::string ZoneCityName(std::string_view zone)
{
    std::string city(zone.substr(zone.rfind('/') + 1));
    for (char &c : city) {
        if (c == '_')
            c = ' ';
    }
    return city;
}

std::optional<std::string> LocalZoneName(const std::string &folder, const char *tz, const std::string &localtime,
                                         const std::string &timezoneFile)
{
    if (tz != nullptr) {
        std::string_view name = tz;
        if (name.starts_with(':'))
            name.remove_prefix(1);
        if (!name.starts_with('/')) {
            // Anything that is no file of the database is a rule ("CET-1CEST,M3.5.0,M10.5.0/3").
            if (!IsZoneName(name) || !IsRegularFile(folder + '/' + std::string(name)))
                return std::nullopt;
            return std::string(name);
        }
        const std::string path(name);
        // A path to no file leaves the C library in UTC.
        if (!IsRegularFile(path))
            return std::nullopt;
        // TZ=:/etc/localtime, which spares the C library a stat, is the
        // system's zone and is read as below; any other file by its name or
        // its bytes.
        if (!IsSameFile(path, localtime)) {
            if (auto zone = NamedZone(path))
                return zone;
            return CopiedZone(path, folder);
        }
    }
    if (auto zone = NamedZone(localtime))
        return zone;
    if (const auto text = ReadZoneFile(timezoneFile)) {
        const std::string_view name = FirstLine(*text);
        if (IsZoneName(name))
            return std::string(name);
    }
    return CopiedZone(localtime, folder);
}

std::optional<NamedPlace> ZonePlace(const std::string &zone, const std::string &folder)
{
    if (!IsZoneName(zone) || zone.starts_with(PLACELESS_AREA))
        return std::nullopt;
    const std::optional<FileBytes> table = ReadTableText(folder);
    if (!table)
        return std::nullopt;
    if (const auto place = TablePlace(*table, zone))
        return NamedPlace{ZoneCityName(zone), *place, zone};
    std::optional<std::string> other = LinkedZone(zone, folder);
    if (other && other->starts_with(PLACELESS_AREA))
        return std::nullopt;
    if (!other)
        other = SameFileZone(*table, folder + '/' + zone, folder);
    if (!other)
        return std::nullopt;
    if (const auto place = TablePlace(*table, *other))
        return NamedPlace{ZoneCityName(*other), *place, *other};
    return std::nullopt;
}

std::optional<NamedPlace> TimeZonePlace()
{
    const std::string folder = ZoneInfoFolder();
    const std::optional<std::string> zone = LocalZoneName(folder, std::getenv("TZ"), LOCALTIME, TIMEZONE_FILE);
    if (!zone)
        return std::nullopt;
    return ZonePlace(*zone, folder);
}
