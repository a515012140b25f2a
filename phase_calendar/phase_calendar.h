// SPDX-License-Identifier: MIT
// Events as an iCalendar file (RFC 5545) that calendar programs import.
#pragma once

#include "cli/calendar_event.h"

#include <cstdint>
#include <string>
#include <vector>

// A whole VCALENDAR with one VEVENT per event, in the given order (DTEND and
// DESCRIPTION where the event has them): CRLF line
// ends, lines folded at 75 octets and text escaped as the RFC asks. Each event
// starts in UTC, is marked transparent (it makes no one busy) and carries
// `stamp` (UTC seconds, when the file was made) as its DTSTAMP. Empty when
// the stamp, a start or an end lies outside the years 1 to 9999, which the format's
// four-digit years cannot carry.
std::string CalendarText(const std::vector<CalendarEvent> &events, std::int64_t stamp);
