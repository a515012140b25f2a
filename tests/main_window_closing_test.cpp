// SPDX-License-Identifier: MIT
// What closing the main window keeps: the menu's "Close", the close box and
// Enter save, Escape does not, and a save that fails says why.

#include "main_window_fixture.h"

#include "settings/app_settings.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <string>

#include <unistd.h>

namespace {

using MainWindowClosing = MainWindowTest;

TEST_F(MainWindowClosing, CloseFromTheMenuKeepsPositionAndChoices)
{
    auto dlg = Start();
    dlg->move(40, 30);
    dlg->OnCommand(IDM_FORMAT_FIRST + 2);
    dlg->OnCommand(IDM_SOUTHERN);
    dlg->OnCommand(IDM_VIEW_MODE);
    Parts(*dlg).MenuAction(IDM_CLOSE)->trigger();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(ReadSettings(), SettingsBytes(40, 30, 2, false, false));

    // The next start shows the same choices.
    auto again = Start();
    EXPECT_EQ(again->pos(), QPoint(40, 30));
    EXPECT_EQ(CheckedFormats(*again), std::vector<int>{IDM_FORMAT_FIRST + 2});
    EXPECT_TRUE(Parts(*again).MenuAction(IDM_SOUTHERN)->isChecked());
    EXPECT_EQ(again->height(), FULL_HEIGHT - 30);
}

TEST_F(MainWindowClosing, TheCloseBoxSavesToo)
{
    auto dlg = Start();
    dlg->move(-8, 0);
    dlg->OnCommand(IDM_SOUTHERN);
    EXPECT_TRUE(dlg->close());
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(ReadSettings(), SettingsBytes(-8, 0, 5, false, true));
}

// Enter is the window's OK: it records the position, saves and closes.
TEST_F(MainWindowClosing, EnterSavesAndClosesWhereverTheFocusIs)
{
    struct Row
    {
        const char *name;
        bool compactStart;
        std::function<void(CSelenarDlg &)> prepare;
        Qt::Key key = Qt::Key_Return;
        Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    };
    const auto focusPicker = [](CSelenarDlg &dlg) { Parts(dlg).Picker()->setFocus(); };
    const Row rows[] = {
        {"in the picker", false, focusPicker},
        {"at a compact start", true, [](CSelenarDlg &) {}},
        {"after switching to the compact view from the focused Menu button", false,
         [](CSelenarDlg &dlg) {
             Parts(dlg).MenuButton()->setFocus();
             dlg.OnCommand(IDM_VIEW_MODE);
         }},
        {"with the keypad's Enter, in the picker", false, focusPicker, Qt::Key_Enter, Qt::KeypadModifier},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WriteSettings(SettingsBytes(20, 30, 1, true, !row.compactStart));
        auto dlg = Start();
        dlg->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        row.prepare(*dlg);
        const bool compact = !Parts(*dlg).Settings().bFullView;
        dlg->move(60, 70);
        // Through the window, so that the key goes where the focus is.
        QTest::keyClick(dlg->windowHandle(), row.key, row.modifiers);
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(dlg->result(), QDialog::Accepted);
        EXPECT_EQ(ReadSettings(), SettingsBytes(60, 70, 1, true, !compact));
    }
}

TEST_F(MainWindowClosing, AtACompactStartTheFocusIsNotOnTheHiddenMenuButton)
{
    WriteSettings(SettingsBytes(20, 30, 1, true, false));
    auto dlg = Start();
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    EXPECT_TRUE(Parts(*dlg).MenuButton()->isHidden());
    EXPECT_NE(dlg->focusWidget(), Parts(*dlg).MenuButton());
    EXPECT_NE(QApplication::focusWidget(), Parts(*dlg).MenuButton());
}

TEST_F(MainWindowClosing, EscapeEndsWithoutSaving)
{
    const auto stored = SettingsBytes(10, 20, 1, true, true);
    WriteSettings(stored);
    auto dlg = Start();
    dlg->move(70, 80);
    dlg->OnCommand(IDM_SOUTHERN);
    dlg->OnCommand(IDM_VIEW_MODE);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(ReadSettings(), stored);
}

// A user who started the gadget from a terminal, or reads the journal, learns
// why the choices were not kept; the window closes all the same.
TEST_F(MainWindowClosing, AFailedSaveSaysWhyOnStderrAndTheWindowStillCloses)
{
    struct Row
    {
        const char *name;
        std::function<void(CSelenarDlg &)> close;
    };
    const Row rows[] = {
        {"Close from the menu", [](CSelenarDlg &dlg) { dlg.OnCommand(IDM_CLOSE); }},
        {"the close box", [](CSelenarDlg &dlg) { dlg.close(); }},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const auto stored = SettingsBytes(10, 20, 1, true, true);
        WriteSettings(stored);
        // The owner's missing write bit marks the file not to be changed.
        ASSERT_EQ(::chmod(SettingsFile().c_str(), 0444), 0);
        auto dlg = Start();
        dlg->OnCommand(IDM_SOUTHERN);
        CapturedStderr captured;
        row.close(*dlg);
        const std::string said = captured.Text();
        EXPECT_FALSE(dlg->isVisible());
        EXPECT_EQ(said, "selenar: cannot save the settings to " + SettingsFile()
                            + ": the file is read-only (its owner has no write permission)\n");
        EXPECT_EQ(ReadSettings(), stored);
        ASSERT_EQ(::chmod(SettingsFile().c_str(), 0644), 0);
    }
}

TEST_F(MainWindowClosing, EscapeOnAFirstStartWritesNoFile)
{
    auto dlg = Start();
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(SettingsFileExists());
}

} // namespace
