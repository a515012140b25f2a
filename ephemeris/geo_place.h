// SPDX-License-Identifier: MIT
// A place on the Earth, as the sky view and moonrise need it.
#pragma once

#include <cmath>

// Geodetic latitude and longitude in degrees, north and east positive.
struct GeoPlace
{
    double latitude = 0.0;
    double longitude = 0.0;
};

inline constexpr double GEO_MAX_LATITUDE = 90.0;
inline constexpr double GEO_MAX_LONGITUDE = 180.0;

// True for finite coordinates within ±90° of latitude and ±180° of longitude
// (both meridians of the date line are the same place and both are taken).
inline bool IsGeoPlace(const GeoPlace &place)
{
    return std::isfinite(place.latitude) && std::isfinite(place.longitude) &&
           std::fabs(place.latitude) <= GEO_MAX_LATITUDE && std::fabs(place.longitude) <= GEO_MAX_LONGITUDE;
}
