// SPDX-License-Identifier: MIT
// The application object: runs the one Moon Phase window.
#pragma once

class CSelenarApp
{
public:
    // Runs the window modally; the process ends when it closes, so this
    // always gives false, as there is nothing left to run afterwards.
    bool InitInstance();
};
