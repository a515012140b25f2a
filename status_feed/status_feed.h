// SPDX-License-Identifier: MIT
// The shown day as one JSON object, for status bars (waybar reads text,
// tooltip, class, alt and percentage as they are) and for scripts.
#pragma once

#include "dates/ole_date.h"
#include "almanac/sky_texts.h"
#include "settings/choices_place.h"

#include <QJsonObject>

#include <optional>
#include <string>

// The object for the shown moment. In the mean month: the picture's lines
// and their numbers, the phase slot and the coming phases by the picture's
// rule, each with the sky's instant of that kind beside it (null after
// 2200). In the sky view: the sky view's lines, the real figures and the
// sky's own coming phases, and the moonrise line at the place in the
// tooltip; outside 1900 to 2200 the mean month's with a line saying so.
// Either way "sky" holds the real Moon (SkyObject). `now` decides the first
// line's Today/Future/History; the coming phases' lines use the date format.
// Nothing for a shown moment without calendar fields.
std::optional<QJsonObject> StatusFeed(const OleDate &shown, const OleDate &now, int dateFormat,
                                      const SkyViewChoice &choice);
// The mean month at the time zone's place, as a run without selenar.conf
// writes it.
std::optional<QJsonObject> StatusFeed(const OleDate &shown, const OleDate &now, int dateFormat);

// The object on one line, compact, with its newline; empty when there is none.
std::string StatusFeedLine(const OleDate &shown, const OleDate &now, int dateFormat, const SkyViewChoice &choice);
std::string StatusFeedLine(const OleDate &shown, const OleDate &now, int dateFormat);
