// SPDX-License-Identifier: MIT
// The sky view's choices and figures.

#include "window/sky_view_model.h"

#include "ephemeris/astro_units.h"
#include "places/place_text.h"
#include "almanac/sky_texts.h"
#include "settings/choices_place.h"
#include "window/save_failure.h"

#include <QTimer>

#include <chrono>
#include <vector>

namespace {

// Often enough for the lit share's last decimal and the turn of the limb to
// follow the sky, seldom enough to cost nothing.
constexpr std::chrono::minutes CLOCK_STEP{10};
constexpr double PERCENT = 100.0;

void Report(std::FILE *report, const std::string &line)
{
    if (report != nullptr)
        (void)std::fputs(line.c_str(), report);
}

double Turned(double degrees)
{
    return NormalizedDegrees(degrees + HALF_TURN);
}

} // namespace

CSkyViewModel::CSkyViewModel(QObject *parent)
    : QObject(parent)
{
}

void CSkyViewModel::Load(std::FILE *report)
{
    m_report = report;
    std::vector<std::string> problems;
    LoadedChoices loaded = LoadChoices(false, problems);
    m_file = std::move(loaded.file);
    m_choices = loaded.choices;
    for (const std::string &line : problems)
        Report(report, line);
}

bool CSkyViewModel::Save()
{
    if (!m_made.sky && !m_made.place)
        return true;
    SaveError error;
    if (!SaveChoices(m_choices, m_made, &IsReadablePlace, error)) {
        // A logout that may still be cancelled saves, and the close after it
        // saves again: the same failure is said once.
        const std::string line = SaveErrorLine(error);
        if (line != m_failureSaid)
            ReportSaveFailure(error);
        m_failureSaid = line;
        return false;
    }
    m_made = {};
    m_failureSaid.clear();
    return true;
}

bool CSkyViewModel::IsOn() const
{
    return m_choices.sky;
}

void CSkyViewModel::SetOn(bool on)
{
    // Switched back, the view is the one the file says: no choice to store.
    if (on != m_choices.sky)
        m_made.sky = !m_made.sky;
    m_choices.sky = on;
}

const std::optional<std::string> &CSkyViewModel::ChosenPlaceText() const
{
    return m_choices.place;
}

void CSkyViewModel::ChoosePlace(const std::optional<std::string> &text)
{
    // A place chosen is stored even when it is the one read: the user meant
    // it, also over one a second window stored, and the time zone's place
    // clears every place line.
    m_made.place = true;
    m_choices.place = text;
    ForgetPlace();
}

const std::optional<NamedPlace> &CSkyViewModel::Place()
{
    if (!m_bPlaceLooked) {
        // A stored place that cannot be read gives way to the time zone's,
        // and says why, as the command line does.
        std::vector<std::string> problems;
        m_place = ChosenPlace(m_file, m_choices, ChoicesPath(), problems);
        for (const std::string &line : problems)
            Report(m_report, line);
        m_bPlaceLooked = true;
    }
    return m_place;
}

std::optional<SkyDisc> CSkyViewModel::Disc(const OleDate &date, bool northern)
{
    if (!m_choices.sky)
        return std::nullopt;
    const std::optional<MoonSky> sky = RealSky(date);
    if (!sky)
        return std::nullopt;
    return DiscOf(*sky, northern);
}

std::optional<MoonSky> CSkyViewModel::RealSky(const OleDate &date)
{
    const std::optional<NamedPlace> &place = Place();
    return SkyViewFigures(date, place ? std::optional<GeoPlace>(place->place) : std::nullopt);
}

SkyDisc CSkyViewModel::DiscOf(const MoonSky &sky, bool northern)
{
    SkyDisc disc{sky.illuminated / PERCENT, sky.brightLimb, sky.faceTurn, SkyAgeText(sky),
                 SkyIlluminationText(sky)};
    // Without a place, someone south of the equator faces north to see the
    // Moon, and sees it with south up.
    if (!Place() && !northern) {
        disc.brightLimb = Turned(disc.brightLimb);
        disc.faceTurn = Turned(disc.faceTurn);
    }
    return disc;
}

const std::string &CSkyViewModel::RiseLine(const OleDate &date)
{
    long long day = 0;
    if (!date.SerialDay(day)) {
        m_riseLine.clear();
        m_nRiseDay = -1;
        return m_riseLine;
    }
    if (day != m_nRiseDay) {
        m_riseLine = MoonRiseLine(date, Place());
        m_nRiseDay = day;
    }
    return m_riseLine;
}

std::vector<std::string> CSkyViewModel::EclipseLines(const OleDate &date, int dateFormat)
{
    if (!m_choices.sky || !IsSkyViewDate(date))
        return {};
    return SkyEclipseLines(date, dateFormat, Place());
}

void CSkyViewModel::ForgetPlace()
{
    m_bPlaceLooked = false;
    m_nRiseDay = -1;
}

void CSkyViewModel::Follow(bool showsToday)
{
    FollowClock(m_choices.sky && showsToday);
}

void CSkyViewModel::FollowClock(bool follow)
{
    if (!follow) {
        // Stopped, not deleted: this runs within the timer's own tick when
        // the tick finds that today is no longer shown.
        if (m_timer != nullptr)
            m_timer->stop();
        return;
    }
    if (m_timer == nullptr) {
        m_timer = new QTimer(this);
        m_timer->setInterval(CLOCK_STEP);
        connect(m_timer, &QTimer::timeout, this, &CSkyViewModel::clockTicked);
    }
    if (!m_timer->isActive())
        m_timer->start();
}
