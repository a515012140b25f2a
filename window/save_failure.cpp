// SPDX-License-Identifier: MIT
// The window's save of its settings, and what a user learns when it fails.

#include "window/save_failure.h"

#include "settings/settings_file.h"
#include "window/desktop_notice.h"

#include <QString>

#include <cstdio>

namespace {

constexpr char NOTICE_SUMMARY[] = "Moon Phase settings not saved";

} // namespace

bool SaveAndReport(const AppSettings &settings)
{
    SaveError error;
    if (SaveSettings(settings, error))
        return true;
    ReportSaveFailure(error);
    return false;
}

void ReportSaveFailure(const SaveError &error)
{
    (void)std::fputs(SaveErrorLine(error).c_str(), stderr);
    NotifyDesktop(QString::fromLatin1(NOTICE_SUMMARY), QString::fromStdString(SaveErrorSentence(error)));
}
