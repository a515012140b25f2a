// SPDX-License-Identifier: MIT
// The application object: runs the one Moon Phase window.
#pragma once

class CSelenarApp
{
public:
    // Shows the window and runs until it closes; the process then ends, so
    // this always gives false, as there is nothing left to run afterwards.
    bool InitInstance();
};
