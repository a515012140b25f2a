// SPDX-License-Identifier: MIT
// The panel's tooltip lines, from the sky view's own texts.
#include "panel/panel_tooltip.h"

#include "almanac/sky_texts.h"
#include "basics/phase_names.h"

std::string PanelPhaseLine(const MoonSky &sky)
{
    return PhaseName(sky.namedIndex) + ", " + SkyIlluminationText(sky);
}

std::vector<std::string> PanelTooltipLines(const OleDate &now, const std::optional<NamedPlace> &place,
                                           int dateFormat)
{
    return PanelTooltipLines(now, SkyViewFigures(now, place ? std::optional<GeoPlace>(place->place) : std::nullopt),
                             MoonRiseLine(now, place), dateFormat);
}

std::vector<std::string> PanelTooltipLines(const OleDate &now, const std::optional<MoonSky> &sky,
                                           const std::string &riseLine, int dateFormat)
{
    if (!sky)
        return {SkyOutsideRangeLine()};
    std::vector<std::string> lines{PanelPhaseLine(*sky)};
    // A panel's tooltip is glanced at: the next phase alone, not the four the
    // window lists.
    const std::vector<std::string> coming = SkyNextPhaseLines(now, dateFormat);
    if (!coming.empty())
        lines.push_back(coming.front());
    if (!riseLine.empty())
        lines.push_back(riseLine);
    return lines;
}
