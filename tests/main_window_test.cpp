// SPDX-License-Identifier: MIT
// The main window's start, its two views and the triangle, and what closing keeps.

#include "main_window_fixture.h"

#include "controls/simple_link.h"
#include "lunar/moon_texts.h"
#include "picture/moon_image.h"
#include "settings/app_settings.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QGuiApplication>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include <cmath>

namespace {

constexpr int FULL_HEIGHT = 219;
constexpr int WIDTH = 149;

QRect Screen()
{
    return QGuiApplication::primaryScreen()->geometry();
}

bool Checked(const CSelenarDlg &dlg, int id)
{
    return dlg.MenuAction(id)->isChecked();
}

std::vector<int> CheckedFormats(const CSelenarDlg &dlg)
{
    std::vector<int> checked;
    for (int id = IDM_FORMAT_FIRST; id < IDM_FORMAT_FIRST + DATE_FORMAT_COUNT; ++id) {
        if (Checked(dlg, id))
            checked.push_back(id);
    }
    return checked;
}

using MainWindowStart = MainWindowTest;

TEST_F(MainWindowStart, FirstStartWithoutAFile)
{
    auto dlg = Start();
    EXPECT_EQ(dlg->windowTitle(), "Moon Phase");
    EXPECT_EQ(dlg->pos(), QPoint(0, 0));
    EXPECT_EQ(dlg->size(), QSize(WIDTH, FULL_HEIGHT));
    EXPECT_EQ(dlg->FullHeight(), FULL_HEIGHT);
    EXPECT_FALSE(dlg->Picker()->isHidden());
    EXPECT_FALSE(dlg->MenuButton()->isHidden());
    EXPECT_EQ(dlg->MenuAction(IDM_VIEW_MODE)->text(), "Compact");
    EXPECT_EQ(CheckedFormats(*dlg), std::vector<int>{IDM_FORMAT_FIRST + 5});
    EXPECT_TRUE(Checked(*dlg, IDM_NORTHERN));
    EXPECT_FALSE(Checked(*dlg, IDM_SOUTHERN));
    EXPECT_EQ(dlg->Picker()->displayFormat(), "dd-MMM-yyyy");

    const AppSettings &s = dlg->Settings();
    EXPECT_EQ(s.nVersion, 351);
    EXPECT_EQ(s.nDateFormat, 5);
    EXPECT_TRUE(s.bNorthern);
    EXPECT_TRUE(s.bFullView);

    // The folder is made at once, the file only when the window closes.
    EXPECT_TRUE(QDir(m_home.filePath("Selenar")).exists());
    EXPECT_FALSE(SettingsFileExists());

    // The format items show today in each format, not the patterns.
    const OleDate today = OleDate::Now();
    for (int index = 0; index < DATE_FORMAT_COUNT; ++index) {
        SCOPED_TRACE(index);
        EXPECT_EQ(dlg->MenuAction(IDM_FORMAT_FIRST + index)->text().toStdString(),
                  today.Format(DateFormatPattern(index, false)));
    }
    EXPECT_EQ(dlg->Image()->Date().Format("%Y-%m-%d"), today.Format("%Y-%m-%d"));
}

TEST_F(MainWindowStart, TheTemplateLayout)
{
    auto dlg = Start();
    EXPECT_EQ(dlg->Image()->geometry(), QRect(6, 5, 137, 158));
    EXPECT_EQ(dlg->Image()->contentsRect().size(), QSize(135, 156));
    EXPECT_EQ(dlg->Picker()->geometry(), QRect(8, 182, 93, 24));
    EXPECT_EQ(dlg->MenuButton()->geometry(), QRect(105, 182, 36, 24));
    EXPECT_EQ(dlg->LinkToday()->text(), "Today");
    EXPECT_EQ(dlg->LinkPrev()->text(), "Prev");
    EXPECT_EQ(dlg->LinkNext()->text(), "Next");
    EXPECT_EQ(dlg->LinkPrev()->toolTip(), "Previous Day");
    EXPECT_EQ(dlg->LinkNext()->toolTip(), "Next Day");
    EXPECT_EQ(dlg->LinkToday()->toolTip(), "Go to Today");
    EXPECT_EQ(dlg->MarkerUp(), QRect(69, 210, 8, 4));
    EXPECT_EQ(dlg->MarkerDown(), QRect(69, 181, 8, 4));
    EXPECT_TRUE(dlg->MenuButton()->hasFocus() || QApplication::focusWidget() == nullptr);
    EXPECT_FALSE(dlg->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(dlg->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(dlg->windowIcon().isNull());
    EXPECT_EQ(dlg->Picker()->minimumDateTime(), QDateTime(QDate(1900, 1, 1), QTime(12, 59, 59), Qt::UTC));
    EXPECT_EQ(dlg->Picker()->maximumDateTime(), QDateTime(QDate(9999, 1, 1), QTime(12, 59, 59), Qt::UTC));
}

TEST_F(MainWindowStart, StoredCompactViewFormatAndSouthernHemisphere)
{
    WriteSettings(SettingsBytes(20, 30, 2, false, false));
    auto dlg = Start();
    EXPECT_EQ(dlg->pos(), QPoint(20, 30));
    EXPECT_EQ(dlg->height(), FULL_HEIGHT - 30);
    EXPECT_TRUE(dlg->Picker()->isHidden());
    EXPECT_TRUE(dlg->MenuButton()->isHidden());
    EXPECT_FALSE(dlg->LinkToday()->isHidden());
    EXPECT_EQ(dlg->MenuAction(IDM_VIEW_MODE)->text(), "Full");
    EXPECT_EQ(CheckedFormats(*dlg), std::vector<int>{IDM_FORMAT_FIRST + 2});
    EXPECT_EQ(dlg->Picker()->displayFormat(), "dd.MM.yyyy");
    // A format without time fields still leaves the picker the time of day of the start.
    EXPECT_LE(std::abs(dlg->ReadPicker().value - dlg->Image()->Date().value), 2.0 / 86400);
    EXPECT_TRUE(Checked(*dlg, IDM_SOUTHERN));
    EXPECT_FALSE(Checked(*dlg, IDM_NORTHERN));
    EXPECT_FALSE(dlg->Settings().bNorthern);
}

TEST_F(MainWindowStart, AnOldStampIsReplacedAndAnUnlistedFormatKept)
{
    WriteSettings(SettingsBytes(0, 0, 9, true, true, 300));
    auto dlg = Start();
    EXPECT_EQ(dlg->Settings().nVersion, 351);
    EXPECT_EQ(dlg->Settings().nDateFormat, 9);
    EXPECT_TRUE(CheckedFormats(*dlg).empty());
    EXPECT_EQ(dlg->Picker()->displayFormat(), "dd-MMM-yyyy");
    dlg->OnCommand(IDM_CLOSE);
    EXPECT_EQ(ReadSettings(), SettingsBytes(0, 0, 9, true, true, 351));
}

// A stored index far outside the ten format commands must not run another command.
TEST_F(MainWindowStart, AFormatIndexOutsideTheFormatCommandsRunsNoOtherCommand)
{
    UrlCatcher catcher;
    for (int format : {-15, -10, -20, 1000, -330}) {
        SCOPED_TRACE(format);
        WriteSettings(SettingsBytes(0, 0, format, true, true));
        auto dlg = Start();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->height(), FULL_HEIGHT);
        EXPECT_EQ(dlg->Settings().nDateFormat, format);
        EXPECT_TRUE(CheckedFormats(*dlg).empty());
        EXPECT_EQ(dlg->Picker()->displayFormat(), "dd-MMM-yyyy");
    }
    EXPECT_TRUE(catcher.urls.isEmpty());
}

TEST_F(MainWindowStart, APositionOffTheDesktopIsCentredWithTheStartHeight)
{
    const QRect screen = Screen();
    const QPoint centred(screen.width() / 2 - WIDTH / 2, screen.height() / 2 - (FULL_HEIGHT - 50) / 2);
    struct Row
    {
        const char *name;
        QPoint stored;
        QPoint expected;
    };
    const Row rows[] = {
        {"left of the screen", {-1, 10}, centred},
        {"above the screen", {10, -1}, centred},
        {"at the right edge", {screen.width(), 10}, centred},
        {"at the bottom edge", {10, screen.height()}, centred},
        {"far away, as on a second monitor", {screen.width() + 500, 200}, centred},
        {"the last pixel inside", {screen.width() - 1, screen.height() - 1},
         {screen.width() - 1, screen.height() - 1}},
        {"the top-left corner", {0, 0}, {0, 0}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        WriteSettings(SettingsBytes(row.stored.x(), row.stored.y(), 5, true, true));
        auto dlg = Start();
        EXPECT_EQ(dlg->pos(), row.expected);
        EXPECT_EQ(dlg->Settings().nLeft, row.expected.x());
        EXPECT_EQ(dlg->Settings().nTop, row.expected.y());
        EXPECT_EQ(dlg->height(), FULL_HEIGHT);
    }
}

TEST(DesktopGeometry, IsOnDesktopAndCentredOrigin)
{
    const QRect screen = Screen();
    EXPECT_TRUE(IsOnDesktop(QPoint(0, 0)));
    EXPECT_TRUE(IsOnDesktop(QPoint(screen.width() - 1, screen.height() - 1)));
    EXPECT_FALSE(IsOnDesktop(QPoint(screen.width(), 0)));
    EXPECT_FALSE(IsOnDesktop(QPoint(0, screen.height())));
    EXPECT_FALSE(IsOnDesktop(QPoint(-1, 0)));
    EXPECT_EQ(CentredOrigin(QRect(500, 500, 149, 169)),
              QPoint(screen.width() / 2 - 74, screen.height() / 2 - 84));
}

using MainWindowViews = MainWindowTest;

TEST_F(MainWindowViews, TwoTogglesRestoreTheLayoutAndTheCornerNeverMoves)
{
    auto dlg = Start();
    dlg->move(40, 50);
    const QPoint corner = dlg->pos();

    dlg->OnCommand(IDM_VIEW_MODE);
    EXPECT_EQ(dlg->pos(), corner);
    EXPECT_EQ(dlg->height(), FULL_HEIGHT - 30);
    EXPECT_EQ(dlg->width(), WIDTH);
    EXPECT_TRUE(dlg->Picker()->isHidden());
    EXPECT_TRUE(dlg->MenuButton()->isHidden());
    EXPECT_EQ(dlg->MenuAction(IDM_VIEW_MODE)->text(), "Full");
    EXPECT_FALSE(dlg->Settings().bFullView);

    dlg->OnCommand(IDM_VIEW_MODE);
    EXPECT_EQ(dlg->pos(), corner);
    EXPECT_EQ(dlg->height(), FULL_HEIGHT);
    EXPECT_FALSE(dlg->Picker()->isHidden());
    EXPECT_FALSE(dlg->MenuButton()->isHidden());
    EXPECT_EQ(dlg->MenuAction(IDM_VIEW_MODE)->text(), "Compact");
    EXPECT_TRUE(dlg->Settings().bFullView);
}

TEST_F(MainWindowViews, TheTriangleTogglesOnlyInsideItsRectangle)
{
    auto dlg = Start();
    const QRect up = dlg->MarkerUp();
    const QRect down = dlg->MarkerDown();
    struct Row
    {
        const char *name;
        QPoint point;
        bool toggles;
    };
    // In full view the triangle is `up`; `down` is the compact view's.
    const Row fullRows[] = {
        {"one pixel right of it", {up.x() + 8, up.y() + 1}, false},
        {"one pixel below it", {up.x() + 1, up.y() + 4}, false},
        {"inside the compact view's rectangle", {down.x() + 1, down.y() + 1}, false},
        {"its top-left corner", up.topLeft(), true},
    };
    for (const Row &row : fullRows) {
        SCOPED_TRACE(row.name);
        QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, row.point);
        EXPECT_EQ(dlg->Settings().bFullView, !row.toggles);
    }
    ASSERT_FALSE(dlg->Settings().bFullView);
    EXPECT_EQ(dlg->MenuAction(IDM_VIEW_MODE)->text(), "Full");

    const Row compactRows[] = {
        {"inside the full view's rectangle", {up.x() + 1, up.y() + 1}, false},
        {"one pixel right of it", {down.x() + 8, down.y()}, false},
        {"its last pixel", {down.x() + 7, down.y() + 3}, true},
    };
    for (const Row &row : compactRows) {
        SCOPED_TRACE(row.name);
        QTest::mouseClick(dlg.get(), Qt::LeftButton, {}, row.point);
        EXPECT_EQ(dlg->Settings().bFullView, row.toggles);
    }
    // Only the left button works the triangle.
    QTest::mouseClick(dlg.get(), Qt::RightButton, {}, up.topLeft());
    EXPECT_TRUE(dlg->Settings().bFullView);
    EXPECT_EQ(dlg->MenuAction(IDM_VIEW_MODE)->text(), "Compact");
}

TEST_F(MainWindowViews, TheTrianglePointsUpInFullViewAndDownInCompactView)
{
    auto dlg = Start();
    const QColor fill = dlg->palette().color(QPalette::Dark);
    const QColor face = dlg->palette().color(QPalette::Window);
    ASSERT_NE(fill, face);
    const QRect up = dlg->MarkerUp();
    // Points up: the base row is wide, the apex row narrow.
    QImage full = dlg->grab().toImage();
    auto filledRun = [](const QImage &image, int y, int from, int to, const QColor &face) {
        int count = 0;
        for (int x = from; x <= to; ++x)
            count += image.pixel(x, y) != face.rgb();
        return count;
    };
    EXPECT_GT(filledRun(full, up.y() + 3, up.x(), up.x() + 8, face),
              filledRun(full, up.y() + 1, up.x(), up.x() + 8, face));
    EXPECT_EQ(full.pixel(up.x() + 4, up.y() + 3), fill.rgb());

    dlg->OnCommand(IDM_VIEW_MODE);
    const QRect down = dlg->MarkerDown();
    QImage compact = dlg->grab().toImage();
    EXPECT_GT(filledRun(compact, down.y() + 1, down.x(), down.x() + 8, face),
              filledRun(compact, down.y() + 3, down.x(), down.x() + 8, face));
    EXPECT_EQ(compact.pixel(down.x() + 4, down.y() + 1), fill.rgb());
}

using MainWindowClosing = MainWindowTest;

TEST_F(MainWindowClosing, CloseFromTheMenuKeepsPositionAndChoices)
{
    auto dlg = Start();
    dlg->move(40, 30);
    dlg->OnCommand(IDM_FORMAT_FIRST + 2);
    dlg->OnCommand(IDM_SOUTHERN);
    dlg->OnCommand(IDM_VIEW_MODE);
    dlg->MenuAction(IDM_CLOSE)->trigger();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(ReadSettings(), SettingsBytes(40, 30, 2, false, false));

    // The next start shows the same choices.
    auto again = Start();
    EXPECT_EQ(again->pos(), QPoint(40, 30));
    EXPECT_EQ(CheckedFormats(*again), std::vector<int>{IDM_FORMAT_FIRST + 2});
    EXPECT_TRUE(again->MenuAction(IDM_SOUTHERN)->isChecked());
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

TEST_F(MainWindowClosing, EscapeOnAFirstStartWritesNoFile)
{
    auto dlg = Start();
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_FALSE(SettingsFileExists());
}

} // namespace
