// SPDX-License-Identifier: MIT
// What the sky view beside the mean month's picture shows, apart from how:
// the choices of selenar.conf (the view and the place), the real Moon's disc
// and lines for the picture, the moonrise line, and the clock the view
// follows while it shows today.
#pragma once

#include "dates/ole_date.h"
#include "ephemeris/moon_sky.h"
#include "places/zone_place.h"
#include "picture/sky_disc.h"
#include "settings/choices_file.h"

#include <QObject>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

class QTimer;

class CSkyViewModel : public QObject
{
    Q_OBJECT

public:
    explicit CSkyViewModel(QObject *parent = nullptr);

    // Reads selenar.conf; a file or value that cannot be read is said on
    // `report`, one line each, and changes nothing. A stored place that
    // cannot be read is said there when the place is first needed.
    void Load(std::FILE *report);
    // Stores the choices made since the file was read, as an edit of the
    // file as it is at this moment (SaveChoices): the other lines stay as
    // they then are. When that fails, also for a file that cannot be read
    // whole, which is left as it is, the choices stay for the session and
    // the failure is said once as a failed save of the settings is; a user
    // who made no choice gets no file.
    bool Save();

    bool IsOn() const;
    void SetOn(bool on);
    // The place the user typed, or none for the time zone's.
    const std::optional<std::string> &ChosenPlaceText() const;
    void ChoosePlace(const std::optional<std::string> &text);
    // The place that counts, looked up when first needed: the chosen one,
    // else the time zone's; none when neither gives one.
    const std::optional<NamedPlace> &Place();

    // The picture's disc and lines for the date while the view is on and the
    // date lies in the sky's years; else none, for the mean month's picture.
    // Without a place the northern choice has celestial north up, the
    // southern one south.
    std::optional<SkyDisc> Disc(const OleDate &date, bool northern);
    // The sky's figures at the date from the place, whichever view is on:
    // the panel's icon shows the sky's Moon while the window may show the
    // mean month's. None outside the sky's years.
    std::optional<MoonSky> RealSky(const OleDate &date);
    // The picture's disc for those figures.
    SkyDisc DiscOf(const MoonSky &sky, bool northern);
    // The tooltip's moonrise line for the date's local day, in either view;
    // empty without a place. Worked out once a day shown.
    const std::string &RiseLine(const OleDate &date);
    // The tooltip's lines of the eclipses at the date's coming phases, a
    // lunar one seen or not from the place, while the view is on; else none.
    std::vector<std::string> EclipseLines(const OleDate &date, int dateFormat);

    // The place and the moonrise line are looked up again when next needed:
    // another place was chosen, or the time zone changed, which moves the
    // time zone's place and every local day.
    void ForgetPlace();

    // While the view is on and shows today, the clock ticks every ten
    // minutes; else the timer stands stopped (made at the first need, never
    // deleted: a tick may lead here).
    void Follow(bool showsToday);
    // The same timer, ticking whichever view is on: the panel's icon follows
    // the sky's clock at all times.
    void FollowClock(bool follow);

signals:
    void clockTicked();

private:
    // Where the file's problems are said, as Load was given.
    std::FILE *m_report = nullptr;
    ChoicesFile m_file;
    Choices m_choices;
    ChoicesMade m_made;
    // The last failure said, which the next save does not say again.
    std::string m_failureSaid;
    bool m_bPlaceLooked = false;
    std::optional<NamedPlace> m_place;
    QTimer *m_timer = nullptr;
    long long m_nRiseDay = -1;
    std::string m_riseLine;
};
