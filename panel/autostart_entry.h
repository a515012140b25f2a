// SPDX-License-Identifier: MIT
// The user's autostart entry that starts the panel icon with the session.
#pragma once

#include "settings/save_error.h"

#include <string_view>

// Below the user's configuration folder, where session managers look
// ($XDG_CONFIG_HOME/autostart, the XDG autostart rule).
inline constexpr std::string_view AUTOSTART_FOLDER_SUFFIX = "/autostart/";
inline constexpr std::string_view AUTOSTART_FILE_SUFFIX = "/autostart/org.example.selenar-panel.desktop";

// Whether the entry is there.
bool IsAutostartOn();
// Writes the entry, or removes it; false, saying why in `error`, when that
// fails. Only this user's entry: nothing is installed for all users.
bool SetAutostart(bool on, SaveError &error);
