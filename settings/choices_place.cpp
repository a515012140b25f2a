// SPDX-License-Identifier: MIT
// selenar.conf's place, and the file as the programs read it at their start.

#include "settings/choices_place.h"

#include "lunar/place_text.h"
#include "quoting/quoted_argument.h"
#include "settings/app_data_file.h"

std::optional<NamedPlace> ChosenPlace(const ChoicesFile &file, const Choices &choices, const std::string &path,
                                      std::vector<std::string> &problems)
{
    if (choices.place) {
        const PlaceReading reading = ReadPlaceText(*choices.place);
        if (reading.place)
            return reading.place;
        const std::optional<ChoicesFile::Entry> entry = file.Value(PLACE_KEY);
        problems.push_back(ChoicesProblemLine(path, entry ? entry->line : 0,
                                              "place " + QuotedArgument(*choices.place) + ": " + reading.error +
                                                  "; the time zone's place is used"));
    }
    return TimeZonePlace();
}

LoadedChoices LoadChoices(std::vector<std::string> &problems)
{
    LoadedChoices loaded;
    std::string problem;
    if (!LoadChoicesFile(loaded.file, problem))
        problems.push_back(problem);
    const std::string path = AppDataPath(CHOICES_FILE_SUFFIX).value_or(std::string());
    loaded.choices = ReadChoices(loaded.file, path, problems);
    loaded.place = ChosenPlace(loaded.file, loaded.choices, path, problems);
    return loaded;
}
