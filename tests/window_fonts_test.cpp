// SPDX-License-Identifier: MIT
// The faces the main window lays its text out in, seen from the font files the
// process maps: the font system maps a face's file the first time it lays out
// text in that face, and keeps it while the face is in use. A program of its
// own, since what an earlier test laid out would already be mapped.
#include "controls/styled_font.h"
#include "main_window_fixture.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace {

const char *const FONT_FILE_ENDINGS[] = {".ttf", ".otf", ".ttc", ".pfb", ".pfa", ".pcf", ".pcf.gz", ".woff", ".woff2"};

std::set<std::string> MappedFontFiles()
{
    std::set<std::string> files;
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line)) {
        const std::size_t slash = line.find('/');
        if (slash == std::string::npos)
            continue;
        const std::string path = line.substr(slash);
        for (const char *ending : FONT_FILE_ENDINGS)
            if (path.ends_with(ending))
                files.insert(path);
    }
    return files;
}

// Lays out a line in the font, which loads its face.
void LayOutIn(const QFont &font)
{
    QFontMetrics(font).horizontalAdvance(QStringLiteral("Moon Phase 17-Dec-2026"));
}

class WindowFonts : public MainWindowTest
{
};

// Every control, the picture's lines and the picker's inner line edit among
// them, lays out its text in the dialog's face only: a face nothing shows
// would cost the start its loading. One test, as the order matters: the
// window's faces are read before anything else is laid out.
TEST_F(WindowFonts, TheWindowLaysOutTextInTheDialogsFaceAlone)
{
    // The dialog's face on its own first: the window may use those files, no other.
    LayOutIn(DialogFont());
    const std::set<std::string> dialogFaces = MappedFontFiles();
    ASSERT_FALSE(dialogFaces.empty()) << "the font system maps no font file: the check would see nothing";

    auto dlg = Start();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    // Every control painted, whether or not the screen has asked for it yet.
    dlg->grab();
    EXPECT_EQ(MappedFontFiles(), dialogFaces);

    // The check sees a face laid out besides the dialog's: the application's
    // default one, or a monospace face where that is the dialog's.
    QFont other = QGuiApplication::font();
    if (QFontInfo(other).family() == QFontInfo(DialogFont()).family()) {
        other.setFamilies({QStringLiteral("Monospace")});
        other.setStyleHint(QFont::Monospace);
    }
    if (QFontInfo(other).family() == QFontInfo(DialogFont()).family())
        GTEST_SKIP() << "this machine has one face for everything";
    LayOutIn(other);
    EXPECT_GT(MappedFontFiles().size(), dialogFaces.size());
}

} // namespace
