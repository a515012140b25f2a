// SPDX-License-Identifier: MIT
// The Moon's apparent place across one stretch of up to about a day, worked
// out in full at four instants and drawn between them by a cubic: what the
// rise and set search reads a hundred or so times a day.
#pragma once

#include "ephemeris/geo_place.h"
#include "ephemeris/moon_position.h"

#include <array>
#include <cstddef>

class MoonTrack
{
public:
    // Four places, at from, to and the thirds between; false when an instant
    // lies outside SKY_FIRST_SECOND..SKY_LAST_SECOND. The stretch is meant
    // to be a day or so long (a local day of 23 to 25 hours): the cubic
    // keeps within an arcsecond of the full computation over that.
    bool Build(SkySeconds from, SkySeconds to);

    // The interpolated right ascension (not brought into [0, 360)),
    // declination and distance, the ecliptic longitude and latitude left at
    // zero, and Greenwich apparent sidereal time (not brought into [0, 360)
    // either): what the altitude is worked out from.
    struct Reading
    {
        SkyPlace moon;
        double siderealTime = 0.0;
    };
    Reading ReadingAt(SkySeconds t) const;

    // What the altitude needs of a place, worked out once for the many
    // instants a day's search reads.
    struct Observer
    {
        explicit Observer(const GeoPlace &place);
        double longitude;
        double sinLatitude;
        double cosLatitude;
        // The distance from the equator's plane and from the axis in Earth
        // radii, at sea level (Meeus 11.2).
        double rhoSin;
        double rhoCos;
    };

    // The upper limb's airless topocentric altitude less the apparent
    // horizon's depression (34′ of refraction), in degrees: positive while
    // the Moon is up at the place.
    double HeightAt(SkySeconds t, const Observer &observer) const;

private:
    static constexpr std::size_t NODES = 4;

    SkySeconds m_from = 0.0;
    double m_step = 1.0;
    // Greenwich mean sidereal time at m_from: over a day it grows linearly
    // to far better than a millionth of a degree.
    double m_sidereal = 0.0;
    std::array<SkyPlace, NODES> m_places{};
    std::array<double, NODES> m_equinoxes{};
};
