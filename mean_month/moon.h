// SPDX-License-Identifier: MIT
// The Moon's place in its cycle: one mean synodic month counted from a
// reference new moon, no ephemeris.
#pragma once

#include "basics/phase_index.h"
#include "dates/ole_date.h"

#include <vector>

inline constexpr double SYNODIC_MONTH = 29.530589;
// One of the PHASE_COUNT phase slots of a cycle.
inline constexpr double PHASE_STEP = SYNODIC_MONTH / PHASE_COUNT;
static_assert(PHASE_STEP == 0x1.0dfe73f017ee1p+0);

// 13 January 2002 13:29:00 local time, a new moon.
inline constexpr int REFERENCE_NEW_MOON_FIELDS[6] = {2002, 1, 13, 13, 29, 0};
const OleDate &ReferenceNewMoon();

// a modulo b for b > 0, in [0, b) for every finite a, negative or huge.
double FloorMod(double a, double b);

// Days since the last mean new moon, in whole hours, 0 <= age < SYNODIC_MONTH.
double MoonAge(const OleDate &date);

// The share of the disc the picture lights, in percent: linear in the age,
// 0 at new moon and 100 at full moon, not the cosine law of the real Moon.
double IlluminatedPercent(const OleDate &date);

// The picture's figures for a date, as its lines write them and its disc
// shows them.
struct MoonFigures
{
    double age = 0.0;          // MoonAge
    double illuminated = 0.0;  // IlluminatedPercent
    int index = -1;            // PhaseIndex
};
MoonFigures PictureFigures(const OleDate &date);

// The phase slot 0..27 of the date's calendar day (0 new moon, 7 first
// quarter, 14 full moon, 21 last quarter), or -1 when no rule matches.
int PhaseIndex(const OleDate &date);

// A calendar day (at 00:00:00) and its phase index.
struct PhaseDay
{
    OleDate day;
    int index = -1;
};

// The next days after the date's calendar day whose index marks a principal
// phase, in time order: COMING_PHASE_COUNT of them, fewer when the range ends on
// 31 December 9999 first, none for a date without calendar fields.
std::vector<PhaseDay> NextPrincipalPhases(const OleDate &date);
