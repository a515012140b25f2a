// SPDX-License-Identifier: MIT
// The application object.

#include "app/selenar_app.h"

#include "app/selenar_dlg.h"

bool CSelenarApp::InitInstance()
{
    CSelenarDlg dlg;
    dlg.exec();
    return false;
}
