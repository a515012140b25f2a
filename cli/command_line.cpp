// SPDX-License-Identifier: MIT
// The command line: reads the options, writes the lines, reports one error.

#include "cli/command_line.h"

#include "cli/command_line_dates.h"
#include "cli/command_line_options.h"
#include "cli/command_line_view.h"
#include "cli/eclipse_listing.h"
#include "cli/phase_listing.h"
#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"
#include "dates/ole_date.h"
#include "almanac/sky_calendar.h"
#include "almanac/sky_texts.h"
#include "quoting/quoted_argument.h"
#include "res/app_info.h"
#include "settings/settings_file.h"
#include "settings/choices_place.h"
#include "almanac/coming_phases.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr char PROGRAM[] = "selenar";

// The date format the user chose in the window, or the default when the
// settings file cannot be read whole (the window then starts with defaults too).
int StoredDateFormat()
{
    AppSettings settings;
    return LoadSettings(settings) ? settings.nDateFormat : DEFAULT_DATE_FORMAT;
}

void SayError(const std::string &message)
{
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
}

int Fail(const std::string &message)
{
    SayError(message);
    return EXIT_USAGE;
}

// A writer that this program was built without; only the programs beside
// selenar run the command line, and selenar starts the one that has it.
int Missing(const char *option)
{
    SayError(std::string(option) + " is written by selenar, which starts the program that has it");
    return EXIT_NO_ANSWER;
}

// The days of a listing's span, or a failed run's line.
std::optional<PhaseSpan> ListingSpan(const char *option, const std::vector<std::string> &values)
{
    const PhaseSpan span = ParsePhaseSpan(std::vector<std::string_view>(values.begin(), values.end()));
    if (span.error == SpanError::None)
        return span;
    std::string message = option;
    // A reversed span is about both ends; any other error about one value.
    const std::size_t from = span.error == SpanError::Reversed ? 0 : span.culprit;
    for (std::size_t i = from; i <= span.culprit && i < values.size(); ++i)
        message += ' ' + QuotedArgument(values[i]);
    SayError(message + ": " + SpanErrorText(span.error));
    return std::nullopt;
}

// The events as a calendar file stamped with the clock.
int WriteCalendar(const std::vector<CalendarEvent> &events, const CommandLineWriters &writers)
{
    if (writers.calendar == nullptr)
        return Missing("--ics");
    const std::string text = writers.calendar(events, std::time(nullptr));
    if (text.empty()) {
        SayError("the clock reads a time a calendar file cannot be stamped with");
        return EXIT_NO_ANSWER;
    }
    return WriteStandardOutput(text);
}

// The phases of a span as lines, or as a calendar file.
int WritePhases(const std::vector<std::string> &values, bool calendar, const CommandLineWriters &writers)
{
    const std::optional<PhaseSpan> span = ListingSpan("--phases", values);
    if (!span)
        return EXIT_USAGE;
    std::vector<SkyPhase> phases;
    SkyPhasesOnLocalDays(span->first, span->last, phases);
    return calendar ? WriteCalendar(PhaseCalendarEvents(phases), writers) : WriteStandardOutput(PhaseListText(phases));
}

// The eclipses of a span as lines, or as a calendar file, a lunar one seen
// or not from the place of --place, selenar.conf or the time zone.
int WriteEclipses(const CommandLineRequest &request, const CommandLineWriters &writers)
{
    const std::optional<PhaseSpan> span = ListingSpan("--eclipses", *request.eclipses);
    if (!span)
        return EXIT_USAGE;
    SkyViewChoice view;
    std::vector<std::string> problems;
    std::string error;
    if (!CommandLineView(request, true, view, problems, error))
        return Fail(error);
    for (const std::string &problem : problems)
        std::fputs(problem.c_str(), stderr);
    std::vector<SkyEclipse> eclipses;
    EclipsesOnLocalDays(span->first, span->last, eclipses);
    return request.ics ? WriteCalendar(EclipseCalendarEvents(eclipses, view.place), writers)
                       : WriteStandardOutput(EclipseListText(eclipses, view.place));
}

int WriteApsides(const std::vector<std::string> &values)
{
    const std::optional<PhaseSpan> span = ListingSpan("--apsides", values);
    if (!span)
        return EXIT_USAGE;
    std::vector<Apsis> apsides;
    ApsidesOnLocalDays(span->first, span->last, apsides);
    return WriteStandardOutput(ApsisListText(apsides));
}

} // namespace

int WriteStandardOutput(std::string_view text)
{
    while (!text.empty()) {
        const ssize_t written = write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write of nothing at all would loop for ever; call it what it is.
            SayError(std::string("cannot write to standard output: ") + std::strerror(written < 0 ? errno : EIO));
            return EXIT_OUTPUT_FAILED;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

int RunCommandLine(int argc, char **argv, const CommandLineWriters &writers)
{
    // A program started with an empty argument vector (execve allows one) has
    // not even its own name: that is no arguments, not a range that runs backwards.
    std::vector<std::string_view> arguments;
    if (argc > 1)
        arguments.assign(argv + 1, argv + argc);
    const ParsedArguments parsed = ParseArguments(arguments);
    if (!parsed.error.empty())
        return Fail(parsed.error);
    const CommandLineRequest &request = parsed.request;
    if (request.help)
        return WriteStandardOutput(HelpText());
    if (request.version)
        return WriteStandardOutput(std::string(SELENAR_APP_NAME) + ' ' + SELENAR_VERSION + '\n');
    if (request.phases)
        return WritePhases(*request.phases, request.ics, writers);
    if (request.eclipses)
        return WriteEclipses(request, writers);
    if (request.apsides)
        return WriteApsides(*request.apsides);

    const OleDate now = OleDate::Now();
    // A clock outside the calendar is a broken clock: it names no day to
    // show, and only --date can.
    const int year = now.GetYear();
    if (!request.date && (year < FIRST_ARGUMENT_YEAR || year > LAST_ARGUMENT_YEAR))
        return Fail("the clock reads no day from 1900 to 9999; give one with --date");
    OleDate shown = now;
    if (request.date) {
        const DateArgument date = ParseDateArgument(*request.date, now);
        if (date.error != DateError::None)
            return Fail("--date " + QuotedArgument(*request.date) + ": " + DateErrorText(date.error));
        shown = date.date;
    }

    // Only --json writes the sky's figures at a place and moonrise.
    SkyViewChoice view;
    std::vector<std::string> problems;
    std::string error;
    if (!CommandLineView(request, request.json, view, problems, error))
        return Fail(error);
    for (const std::string &problem : problems)
        std::fputs(problem.c_str(), stderr);
    // Asked for, the sky view has no fallback: the answer would not be what was asked.
    if (request.sky && !IsSkyViewDate(shown))
        return Fail("--sky: the sky view follows the real Moon from 1900 to 2200, and " +
                    shown.Format("%Y-%m-%d") + " lies outside");

    if (request.json) {
        if (writers.statusFeed == nullptr)
            return Missing("--json");
        return WriteStandardOutput(writers.statusFeed(shown, now, StoredDateFormat(), view));
    }

    std::string text;
    if (request.print || !request.next) {
        for (const std::string &line : view.sky ? SkyPictureLines(shown, now) : PictureLines(shown, now))
            text += line + '\n';
    }
    if (request.next) {
        const int dateFormat = StoredDateFormat();
        for (const std::string &line :
             view.sky ? SkyTooltipPhaseLines(shown, dateFormat) : NextPhaseLines(shown, dateFormat))
            text += line + '\n';
    }
    return WriteStandardOutput(text);
}
