// SPDX-License-Identifier: MIT
// The floor program of the whole-process start benchmark: it shows the bare
// dialog and leaves right after its picture's first frame, as selenar does
// with SELENAR_EXIT_AFTER_FIRST_FRAME=1.
#include "bare_dialog.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    BareDialog dlg;
    QObject::connect(dlg.picture, &PreparedPicture::painted, &dlg, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    dlg.show();
    return application.exec();
}
