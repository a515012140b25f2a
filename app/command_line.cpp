// SPDX-License-Identifier: MIT
// The command line: parses the options, writes the lines, reports one error.

#include "app/command_line.h"

#include "app/command_line_span.h"
#include "app/phase_calendar.h"
#include "app/phase_listing.h"
#include "app/status_feed.h"
#include "lunar/moon.h"
#include "lunar/moon_texts.h"
#include "lunar/ole_date.h"
#include "lunar/sky_calendar.h"
#include "res/app_info.h"
#include "settings/settings_file.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr char PROGRAM[] = "selenar";
constexpr char DATE_FORMS[] = "YYYY-MM-DD[THH:MM:SS]";
// Every day from 1 Jan 1900 to 31 Dec 9999: the years over which every day has
// a phase index (the window's picker stops at 1 Jan 9999).
constexpr int FIRST_YEAR = 1900;
constexpr int LAST_YEAR = 9999;

constexpr char PRINT_OPTION[] = "print";
constexpr char NEXT_OPTION[] = "next";
constexpr char DATE_OPTION[] = "date";
constexpr char PHASES_OPTION[] = "phases";
constexpr char ICS_OPTION[] = "ics";
constexpr char JSON_OPTION[] = "json";
constexpr char HELP_ALL_OPTION[] = "help-all"; // added by Qt with --help
// Every name the parser answers to, without dashes: ours and those of the
// help and version options Qt adds.
constexpr std::string_view OPTION_NAMES[] = {PRINT_OPTION, NEXT_OPTION, DATE_OPTION, PHASES_OPTION, ICS_OPTION,
                                             JSON_OPTION, "help", HELP_ALL_OPTION, "h", "?", "version", "v"};

bool IsOurOption(std::string_view argument)
{
    if (argument.size() < 2 || argument[0] != '-')
        return false;
    if (argument.starts_with("--"))
        return true;
    argument.remove_prefix(1);
    argument = argument.substr(0, argument.find('='));
    for (std::string_view name : OPTION_NAMES) {
        if (argument == name)
            return true;
    }
    return false;
}

// The digits at text[at, at + count) as a number, or nothing when any is not a digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count)
{
    if (at + count > text.size())
        return std::nullopt;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

struct DateResult
{
    OleDate date;
    std::string error; // empty when the date is usable
};

// YYYY-MM-DD, or YYYY-MM-DDTHH:MM:SS, in local wall-clock time. Without a time
// the day takes the time of day of now, as the window's picker does when it is
// stepped to another day.
DateResult ParseDate(std::string_view text, const OleDate &now)
{
    const std::string quoted = "--date \"" + std::string(text) + "\": ";
    const DateResult unreadable{{}, quoted + "expected " + DATE_FORMS};

    // The year may run past four digits, so that 10000-01-01 is told it lies
    // outside the range rather than that it cannot be read.
    constexpr std::size_t YEAR_DIGITS = 4;
    constexpr std::size_t MAX_YEAR_DIGITS = 8;
    const std::size_t yearEnd = text.find('-');
    if (yearEnd == std::string_view::npos || yearEnd < YEAR_DIGITS || yearEnd > MAX_YEAR_DIGITS)
        return unreadable;
    const std::string_view rest = text.substr(yearEnd); // "-MM-DD" or "-MM-DDTHH:MM:SS"
    constexpr std::size_t DAY_ONLY = 6;
    constexpr std::size_t DAY_AND_TIME = 15;
    const bool withTime = rest.size() == DAY_AND_TIME;
    if ((rest.size() != DAY_ONLY && !withTime) || rest[3] != '-' ||
        (withTime && (rest[6] != 'T' || rest[9] != ':' || rest[12] != ':')))
        return unreadable;

    const auto year = Digits(text, 0, yearEnd);
    const auto month = Digits(rest, 1, 2);
    const auto day = Digits(rest, 4, 2);
    std::optional<int> hour = 0, minute = 0, second = 0;
    OleDateFields clock;
    if (withTime) {
        hour = Digits(rest, 7, 2);
        minute = Digits(rest, 10, 2);
        second = Digits(rest, 13, 2);
    } else if (now.ToFields(clock)) {
        hour = clock.hour;
        minute = clock.minute;
        second = clock.second;
    }
    if (!year || !month || !day || !hour || !minute || !second)
        return unreadable;
    if (*year < FIRST_YEAR || *year > LAST_YEAR)
        return {{}, quoted + "outside 1 Jan 1900 to 31 Dec 9999"};
    const OleDate date = OleDate::FromFields(*year, *month, *day, *hour, *minute, *second);
    if (date.status != OleDateStatus::Valid)
        return {{}, quoted + "no such day or time"};
    return {date, {}};
}

// The date format the user chose in the window, or the default when the
// settings file cannot be read whole (the window then starts with defaults too).
int StoredDateFormat()
{
    AppSettings settings;
    return LoadSettings(settings) ? settings.nDateFormat : DEFAULT_DATE_FORMAT;
}

int Fail(const std::string &message)
{
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    return EXIT_USAGE;
}

// Exit status when the answer cannot be made or written.
constexpr int EXIT_FAILED = 1;

int Write(const std::string &text)
{
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

// --phases FIRST LAST: Qt's parser gives an option one value, so LAST is the
// argument right after the last --phases and its value, if it was left over.
bool FollowsPhases(const QStringList &arguments, const QString &candidate)
{
    const QString name = QString::fromLatin1(PHASES_OPTION);
    for (qsizetype i = arguments.size() - 1; i > 0; --i) {
        QString argument = arguments[i];
        if (!argument.startsWith(QLatin1Char('-')))
            continue;
        argument.remove(0, argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        if (argument == name)
            return i + 2 < arguments.size() && arguments[i + 2] == candidate;
        if (argument.startsWith(name + QLatin1Char('=')))
            return i + 1 < arguments.size() && arguments[i + 1] == candidate;
    }
    return false;
}

std::string Quoted(const std::string &text)
{
    return '"' + text + '"';
}

// The phases of a span as lines, or as a calendar file stamped with the clock.
int WritePhases(const std::vector<std::string> &values, bool calendar)
{
    const std::vector<std::string_view> views(values.begin(), values.end());
    const PhaseSpan span = ParsePhaseSpan(views);
    if (span.error != SpanError::None) {
        std::string message = std::string("--") + PHASES_OPTION;
        // A reversed span is about both ends; any other error about one value.
        const std::size_t from = span.error == SpanError::Reversed ? 0 : span.culprit;
        for (std::size_t i = from; i <= span.culprit && i < values.size(); ++i)
            message += ' ' + Quoted(values[i]);
        return Fail(message + ": " + SpanErrorText(span.error));
    }
    std::vector<SkyPhase> phases;
    SkyPhasesOnLocalDays(span.first, span.last, phases);
    if (!calendar)
        return Write(PhaseListText(phases));
    const std::string text = CalendarText(PhaseCalendarEvents(phases), std::time(nullptr));
    if (text.empty()) {
        std::fprintf(stderr, "%s: the clock reads a time a calendar file cannot be stamped with\n", PROGRAM);
        return EXIT_FAILED;
    }
    return Write(text);
}

} // namespace

bool IsCommandLineRun(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (IsOurOption(argv[i]))
            return true;
    }
    return false;
}

int RunCommandLine(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(SELENAR_APP_NAME));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(SELENAR_VERSION));

    QCommandLineParser parser;
    // -print and -version read as their long forms, as Qt's own one-dash options do.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QStringLiteral(
        "Shows the phase of the Moon for a chosen day.\n"
        "Without options, opens the Moon Phase window; with these, writes to standard output."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption print(QString::fromLatin1(PRINT_OPTION),
                                   QStringLiteral("Write the picture's three lines for now or for --date."));
    const QCommandLineOption next(QString::fromLatin1(NEXT_OPTION),
                                  QStringLiteral("Write the next four principal phases after now or --date."));
    const QCommandLineOption date(QString::fromLatin1(DATE_OPTION),
                                  QStringLiteral("Use this local day (and time) instead of now; alone, acts as "
                                                 "--print. Range 1900-01-01 to 9999-12-31."),
                                  QString::fromLatin1(DATE_FORMS));
    const QCommandLineOption phases(QString::fromLatin1(PHASES_OPTION),
                                    QStringLiteral("Write the sky's principal phases of a year, or of the local "
                                                   "days FIRST to LAST (both included), one a line with its local "
                                                   "time. Range 1900-01-01 to 2200-12-31."),
                                    QStringLiteral("YEAR | FIRST LAST"));
    const QCommandLineOption ics(QString::fromLatin1(ICS_OPTION),
                                 QStringLiteral("With --phases: write the phases as an iCalendar file instead."));
    const QCommandLineOption json(QString::fromLatin1(JSON_OPTION),
                                  QStringLiteral("Write now or --date as one JSON object on one line, for status "
                                                 "bars (waybar) and scripts."));
    parser.addOptions({print, next, date, phases, ics, json});

    const QStringList arguments = QCoreApplication::arguments();
    if (!parser.parse(arguments))
        return Fail(parser.errorText().toStdString());
    QStringList positional = parser.positionalArguments();
    std::vector<std::string> phaseValues;
    if (parser.isSet(phases)) {
        phaseValues.push_back(parser.value(phases).toStdString());
        if (!positional.isEmpty() && FollowsPhases(arguments, positional.constFirst()))
            phaseValues.push_back(positional.takeFirst().toStdString());
    }
    if (!positional.isEmpty())
        return Fail("unexpected argument \"" + positional.constFirst().toStdString() + "\"");
    if (parser.isSet(help) || parser.isSet(QString::fromLatin1(HELP_ALL_OPTION))) {
        // Qt names the program by the path it was started with; the usage
        // line reads better with the command a user types.
        std::string text = parser.helpText().toStdString();
        const std::string usage = "Usage: ";
        if (text.starts_with(usage)) {
            const std::size_t end = text.find(' ', usage.size());
            text.replace(usage.size(), end - usage.size(), PROGRAM);
        }
        return Write(text);
    }
    if (parser.isSet(version))
        return Write(std::string(SELENAR_APP_NAME) + ' ' + SELENAR_VERSION + '\n');

    // Each of --phases and --json is an answer of its own; --ics only changes the form of --phases.
    if (parser.isSet(ics) && !parser.isSet(phases))
        return Fail("--ics needs --phases, whose phases it writes");
    const std::pair<const QCommandLineOption *, const QCommandLineOption *> clashes[] = {
        {&phases, &print}, {&phases, &next}, {&phases, &date}, {&phases, &json}, {&json, &print}, {&json, &next}};
    for (const auto &[one, other] : clashes) {
        if (parser.isSet(*one) && parser.isSet(*other))
            return Fail("--" + one->names().constFirst().toStdString() + " cannot be used with --" +
                        other->names().constFirst().toStdString());
    }
    if (parser.isSet(phases))
        return WritePhases(phaseValues, parser.isSet(ics));

    const OleDate now = OleDate::Now();
    OleDate shown = now;
    if (parser.isSet(date)) {
        const DateResult parsed = ParseDate(parser.value(date).toStdString(), now);
        if (!parsed.error.empty())
            return Fail(parsed.error);
        shown = parsed.date;
    }

    if (parser.isSet(json)) {
        const std::string line = StatusFeedLine(shown, now, StoredDateFormat());
        if (line.empty()) {
            std::fprintf(stderr, "%s: the clock reads no day from 1900 to 9999; give one with --date\n", PROGRAM);
            return EXIT_FAILED;
        }
        return Write(line);
    }

    std::string text;
    const bool wantsNext = parser.isSet(next);
    if (parser.isSet(print) || !wantsNext) {
        for (const std::string &line : PictureLines(shown, now))
            text += line + '\n';
    }
    if (wantsNext) {
        for (const std::string &line : NextPhaseLines(shown, StoredDateFormat()))
            text += line + '\n';
    }
    return Write(text);
}
