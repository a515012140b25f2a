// SPDX-License-Identifier: MIT
// Qt's own options for the window: the one list of what the selenar command
// hands the window program. Anything else on the command line is the command
// line's to answer (or to refuse), never the window's.
#pragma once

#include <string_view>

struct WindowOptionSpec
{
    std::string_view name;  // as written, with its one dash
    bool takesValue;        // the value is the next argument
    bool takesEqualsValue;  // QApplication also reads it as -name=value
};

// The options QGuiApplication and QApplication read, those of Qt's X11
// platform among them, as Qt documents them.
inline constexpr WindowOptionSpec WINDOW_OPTIONS[] = {
    {"-platform", true, false},
    {"-platformpluginpath", true, false},
    {"-platformtheme", true, false},
    {"-plugin", true, false},
    {"-display", true, false},
    {"-qwindowgeometry", true, false},
    {"-geometry", true, false},
    {"-qwindowtitle", true, false},
    {"-title", true, false},
    {"-qwindowicon", true, false},
    {"-session", true, false},
    {"-style", true, true},
    {"-stylesheet", true, true},
    {"-name", true, false},
    {"-visual", true, false},
    {"-ncols", true, false},
    {"-cmap", false, false},
    {"-reverse", false, false},
    {"-widgetcount", false, false},
    {"-nograb", false, false},
    {"-dograb", false, false},
    {"-sync", false, false},
};

// The window option this argument starts, or null: "-style" and "-style=fusion" both.
constexpr const WindowOptionSpec *FindWindowOption(std::string_view argument)
{
    for (const WindowOptionSpec &option : WINDOW_OPTIONS) {
        if (argument == option.name)
            return &option;
        if (option.takesEqualsValue && argument.size() > option.name.size() && argument.starts_with(option.name)
            && argument[option.name.size()] == '=')
            return &option;
    }
    return nullptr;
}
