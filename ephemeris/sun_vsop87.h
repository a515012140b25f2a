// SPDX-License-Identifier: MIT
// The Sun's place to about an arcsecond, for the eclipses: the Earth's
// heliocentric place by VSOP87 as Meeus gives it in Appendix III, its larger
// terms (ch. 25's higher-accuracy method, 32.2). Ch. 25's low-accuracy Sun
// (SunPlaceAtJde), which the sky view and moonrise read many times a day,
// strays by up to half an arcminute: a minute of time in an eclipse, as the
// Moon gains on the Sun by about its own width an hour.
#pragma once

#include "ephemeris/moon_position.h"

// The Sun's apparent geocentric place, referred to the true equator and
// equinox of date with the nutation given (the one the Moon's place takes),
// corrected to the FK5 frame and for the aberration; distance in km.
SkyPlace SunVsop87PlaceAtJde(double jde, const Nutation &nutation);

// The same place, and how fast its longitude, latitude and distance change, in
// degrees and km a day: the rates of VSOP87's series, what the eclipses carry
// the Sun along by over their hours. Those of the aberration, the FK5
// correction and the nutation are left out: they change the place by under
// 0.03″ over hours.
struct SunMotion
{
    SkyPlace place;
    double longitudePerDay = 0.0;
    double latitudePerDay = 0.0;
    double kmPerDay = 0.0;
};
SunMotion SunVsop87MotionAtJde(double jde, const Nutation &nutation);
