// SPDX-License-Identifier: MIT
// selenar.conf's place, and the file as the programs read it at their start.

#include "settings/choices_place.h"

#include "places/place_text.h"
#include "quoting/quoted_argument.h"

// The place text is read with the same reader as a typed place, so the file accepts exactly what
// --place and the dialog accept.
std::optional<NamedPlace> ChosenPlace(const ChoicesFile &file, const Choices &choices, const std::string &path,
                                      std::vector<std::string> &problems)
{
    // With no place line the time zone's place follows at once, and no problem line is added.
    if (choices.place) {
        const PlaceReading reading = ReadPlaceText(*choices.place);
        if (reading.place)
            return reading.place;
        // Choices keeps only the text, so the file is asked again for the line that set it; when
        // no line is found, 0 stands for the line number.
        const std::optional<ChoicesFile::Entry> entry = file.Value(PLACE_KEY);
        problems.push_back(ChoicesProblemLine(path, entry ? entry->line : 0,
                                              "place " + QuotedArgument(*choices.place) + ": " + reading.error +
                                                  "; the time zone's place is used"));
    }
    return TimeZonePlace();
}

LoadedChoices LoadChoices(bool withPlace, std::vector<std::string> &problems)
{
    LoadedChoices loaded;
    std::string why;
    // A file that cannot be read leaves loaded.file as a default ChoicesFile with no lines, and
    // the reason goes to problems before any value problem.
    if (std::optional<ChoicesFile> file = LoadChoicesFile(why))
        loaded.file = std::move(*file);
    else
        problems.push_back(ChoicesReadProblemLine(why));
    // This runs even on that empty file, so loaded.choices always holds the defaults at least.
    loaded.choices = ReadChoices(loaded.file, ChoicesPath(), problems);
    if (withPlace)
        loaded.place = ChosenPlace(loaded.file, loaded.choices, ChoicesPath(), problems);
    return loaded;
}
