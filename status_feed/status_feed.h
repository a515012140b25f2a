// SPDX-License-Identifier: MIT
// The shown day as one JSON object, for status bars (waybar reads text,
// tooltip, class, alt and percentage as they are) and for scripts.
#pragma once

#include "lunar/ole_date.h"

#include <QJsonObject>

#include <optional>
#include <string>

// The object for the shown moment: the picture's lines and their numbers, the
// phase slot and the coming phases by the picture's rule, each with the sky's
// instant of that kind beside it (null after 2200). `now` decides the first
// line's Today/Future/History; the coming phases' lines use the date format.
// Nothing for a shown moment without calendar fields.
std::optional<QJsonObject> StatusFeed(const OleDate &shown, const OleDate &now, int dateFormat);

// The object on one line, compact, with its newline; empty when there is none.
std::string StatusFeedLine(const OleDate &shown, const OleDate &now, int dateFormat);
