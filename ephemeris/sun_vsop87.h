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
