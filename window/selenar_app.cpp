// SPDX-License-Identifier: MIT
// The application object.

#include "window/selenar_app.h"

#include "window/selenar_dlg.h"

#include <QApplication>

bool CSelenarApp::InitInstance()
{
    // The window is the application's main window, run by the application's
    // own event loop, which ends when the window closes.
    CSelenarDlg dlg;
    dlg.show();
    QApplication::exec();
    return false;
}
