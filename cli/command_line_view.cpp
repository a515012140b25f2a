// SPDX-License-Identifier: MIT
// The command line's view and place.

#include "cli/command_line_view.h"

#include "places/place_text.h"
#include "quoting/quoted_argument.h"
#include "settings/choices_place.h"

bool CommandLineView(const CommandLineRequest &request, bool needsPlace, SkyViewChoice &choice,
                     std::vector<std::string> &problems, std::string &error)
{
    choice = {};
    // The place is read before the view, so an unreadable --place fails even when the run needs no
    // place.
    if (request.place) {
        const PlaceReading reading = ReadPlaceText(*request.place);
        if (!reading.place) {
            error = "--place " + QuotedArgument(*request.place) + ": " + reading.error;
            return false;
        }
        choice.place = reading.place;
    }
    const bool viewGiven = request.sky || request.mean;
    const bool placeFromFile = needsPlace && !request.place;
    // The file is read only when it decides something: --sky --place 52,13 reads nothing, and
    // --mean with a needed place reads it for the place alone.
    if (viewGiven && !placeFromFile) {
        choice.sky = request.sky;
        return true;
    }
    const LoadedChoices loaded = LoadChoices(placeFromFile, problems);
    choice.sky = viewGiven ? request.sky : loaded.choices.sky;
    if (placeFromFile)
        choice.place = loaded.place;
    return true;
}
