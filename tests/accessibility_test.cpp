// SPDX-License-Identifier: MIT
// What a screen reader finds: the picture as an image with its three lines,
// kept up to date, and the links as buttons it can press.

#include "main_window_fixture.h"

#include "controls/about_dlg.h"
#include "controls/simple_link.h"
#include "mean_month/moon_texts.h"
#include "picture/moon_image.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QDateTimeEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

namespace {


QString Text(QObject *object, QAccessible::Text which)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->text(which) : QStringLiteral("(no interface)");
}

std::string Description(QObject *object)
{
    return Text(object, QAccessible::Description).toStdString();
}

std::string FirstLine(QObject *object)
{
    return Text(object, QAccessible::Description).section(QLatin1Char('\n'), 0, 0).toStdString();
}

class ScreenReader : public MainWindowTest
{
protected:
    std::unique_ptr<CSelenarDlg> StartOn(const OleDate &shown)
    {
        auto dlg = Start();
        UseClock(*dlg, &m_now);
        EXPECT_TRUE(ShowDay(*dlg, shown));
        // Through a step, as a user gets there.
        Parts(*dlg).Day()->Step(true);
        Parts(*dlg).Day()->Step(false);
        return dlg;
    }

    const TimeZone m_zone{"Europe/Berlin"};
    // Thursday 17 December 2026, 11:00 in Berlin.
    WallTime m_now = Utc(2026, 12, 17, 10, 0, 0);
};

TEST_F(ScreenReader, ThePictureIsAnImageNamedMoonPhaseDescribedByItsThreeLines)
{
    const OleDate shown = At(2026, 12, 15, 12, 0, 0);
    auto dlg = StartOn(shown);
    QAccessibleInterface *picture = QAccessible::queryAccessibleInterface(Parts(*dlg).Image());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->role(), QAccessible::Graphic);
    EXPECT_EQ(picture->text(QAccessible::Name).toStdString(), "Moon phase");
    // The lines as the picture writes them under the Moon.
    const std::string lines = "History: 15 Dec, Tuesday\n" + AgeText(shown) + "\n" + IlluminationText(shown);
    EXPECT_EQ(picture->text(QAccessible::Description).toStdString(), lines);
    EXPECT_NE(AgeText(shown).find(" day, "), std::string::npos);
    EXPECT_NE(IlluminationText(shown).find("% illuminated"), std::string::npos);
}

// The change events themselves go out from Qt's own setter of the description,
// and only to a listening platform bridge, which the offscreen platform lacks.
TEST_F(ScreenReader, TheDescriptionFollowsTheDayTheDateAndTheHemisphere)
{
    auto dlg = StartOn(At(2026, 12, 15, 12, 0, 0));
    QObject *picture = Parts(*dlg).Image();
    struct Row
    {
        const char *name;
        std::function<void()> act;
        const char *first;
    };
    const Row rows[] = {
        {"Next", [&] { QTest::mouseClick(Parts(*dlg).LinkNext(), Qt::LeftButton); }, "History: 16 Dec, Wednesday"},
        {"Next again, today", [&] { QTest::mouseClick(Parts(*dlg).LinkNext(), Qt::LeftButton); },
         "Today: 17 Dec, Thursday"},
        {"the picker", [&] { Parts(*dlg).Picker()->setDateTime(Parts(*dlg).Picker()->dateTime().addDays(1)); },
         "Future: 18 Dec, Friday"},
        {"Prev", [&] { QTest::mouseClick(Parts(*dlg).LinkPrev(), Qt::LeftButton); }, "Today: 17 Dec, Thursday"},
        {"Next to tomorrow", [&] { QTest::mouseClick(Parts(*dlg).LinkNext(), Qt::LeftButton); },
         "Future: 18 Dec, Friday"},
        // The lines read the same from either hemisphere.
        {"the southern hemisphere", [&] { Parts(*dlg).MenuAction(IDM_SOUTHERN)->trigger(); }, "Future: 18 Dec, Friday"},
        // Midnight: tomorrow is today now, while the shown day stays.
        {"midnight",
         [&] {
             m_now = Utc(2026, 12, 17, 23, 0, 0);
             CheckDate(*dlg);
         },
         "Today: 18 Dec, Friday"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        row.act();
        EXPECT_EQ(FirstLine(picture), row.first);
        const OleDate shown = Parts(*dlg).Image()->Date();
        EXPECT_EQ(Description(picture),
                  std::string(row.first) + "\n" + AgeText(shown) + "\n" + IlluminationText(shown));
    }
    EXPECT_FALSE(Parts(*dlg).Settings().bNorthern);
}

TEST_F(ScreenReader, TheLinksAreButtonsThatAPressClicks)
{
    auto dlg = StartOn(At(2015, 3, 10, 12, 0, 0));
    struct Row
    {
        CSimpleLink *link;
        const char *name;
        const char *description;
        const char *after;
    };
    const Row rows[] = {
        {Parts(*dlg).LinkNext(), "Next", "Next Day", "2015-03-11 12:00:00"},
        {Parts(*dlg).LinkPrev(), "Prev", "Previous Day", "2015-03-10 12:00:00"},
        {Parts(*dlg).LinkToday(), "Today", "Go to Today", "2026-12-17 11:00:00"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(row.link);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Name).toStdString(), row.name);
        EXPECT_EQ(iface->text(QAccessible::Description).toStdString(), row.description);
        QAccessibleActionInterface *actions = iface->actionInterface();
        ASSERT_NE(actions, nullptr);
        EXPECT_TRUE(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        // One press, one step.
        actions->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(Shown(Parts(*dlg).PickerValue()), row.after);
        EXPECT_EQ(Shown(Parts(*dlg).Image()->Date()), row.after);
    }
}

TEST_F(ScreenReader, APressOnALinkWithAnAddressOpensIt)
{
    auto dlg = Start();
    UrlCatcher catcher;
    CAboutDlg about(dlg.get());
    const auto links = about.findChildren<CSimpleLink *>();
    ASSERT_FALSE(links.isEmpty());
    for (CSimpleLink *link : links) {
        SCOPED_TRACE(link->text().toStdString());
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(link);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::Button);
        EXPECT_EQ(iface->text(QAccessible::Description), link->toolTip());
        catcher.urls.clear();
        iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_EQ(catcher.Addresses(), QStringList(link->Address()));
    }
}

// A screen reader and the Tab key meet the controls as the eye does: the
// picture, Prev, Today, Next, the picker, "Menu" and the triangle.
TEST_F(ScreenReader, TheChildrenAndTheTabKeyFollowTheScreen)
{
    auto dlg = Start();
    QAccessibleInterface *window = QAccessible::queryAccessibleInterface(dlg.get());
    ASSERT_NE(window, nullptr);
    QStringList children;
    for (int i = 0; i < window->childCount(); ++i)
        children << window->child(i)->text(QAccessible::Name);
    EXPECT_EQ(children, (QStringList{"Moon phase", "Prev", "Today", "Next", "Date", "Menu", "Compact view"}));

    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    const std::vector<std::pair<QString, QWidget *>> controls = {
        {"Prev", Parts(*dlg).LinkPrev()}, {"Today", Parts(*dlg).LinkToday()},
        {"Next", Parts(*dlg).LinkNext()}, {"Date", Parts(*dlg).Picker()},
        {"Menu", Parts(*dlg).MenuButton()}, {"Compact view", Parts(*dlg).ViewMarker()},
    };
    const auto focused = [&controls] {
        for (const auto &[name, control] : controls) {
            if (control->hasFocus())
                return name;
        }
        return QStringLiteral("(none)");
    };
    // From the "Menu" button, where the start puts the focus, round once.
    // Inside the picker Tab first goes through the fields of the date.
    ASSERT_EQ(focused(), "Menu");
    QStringList reached;
    for (int press = 0; press < 12 && (reached.isEmpty() || reached.last() != "Menu"); ++press) {
        QTest::keyClick(dlg->windowHandle(), Qt::Key_Tab);
        if (reached.isEmpty() || reached.last() != focused())
            reached << focused();
    }
    EXPECT_EQ(reached, (QStringList{"Compact view", "Prev", "Today", "Next", "Date", "Menu"}));
}

// Enter on a focused link works the link; Enter elsewhere is still the window's OK.
TEST_F(ScreenReader, EnterOnAFocusedLinkWorksItAndTheWindowStaysOpen)
{
    auto dlg = StartOn(At(2015, 3, 10, 12, 0, 0));
    dlg->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
    Parts(*dlg).LinkNext()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(Parts(*dlg).LinkNext()->hasFocus());
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Return);
    EXPECT_EQ(PickerDay(*dlg), "2015-03-11 12:00:00");
    QTest::keyClick(dlg->windowHandle(), Qt::Key_Space);
    EXPECT_EQ(PickerDay(*dlg), "2015-03-12 12:00:00");
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_FALSE(SettingsFileExists());
}

} // namespace
