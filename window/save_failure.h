// SPDX-License-Identifier: MIT
// The window's save of its settings, and what a user learns when it fails.
#pragma once

#include "settings/app_settings.h"
#include "settings/save_error.h"

// Saves the settings; when that fails, says why in one line on standard error
// (for a terminal or the journal) and in a notice on the desktop, for a user
// who started the gadget from a menu and has no terminal. Neither waits: the
// window closes at once either way.
bool SaveAndReport(const AppSettings &settings);

// Says why a save failed, in both ways; for selenar.conf too.
void ReportSaveFailure(const SaveError &error);
