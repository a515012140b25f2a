// SPDX-License-Identifier: MIT
// The window's sky view: its menu items, selenar.conf written only for a
// choice made, the hemisphere items resting where the place decides, the
// Place dialog, the moonrise line of the tooltip, and the clock it follows.
#include "main_window_fixture.h"

#include "controls/simple_link.h"
#include "dates/local_day.h"
#include "picture/moon_image.h"
#include "system_watch/day_watch.h"
#include "window/date_picker.h"
#include "window/place_dialog.h"
#include "window/sky_view_model.h"

#include <QAction>
#include <QApplication>
#include <QDateTimeEdit>
#include <QFileInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QPointer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <fstream>
#include <sstream>

namespace {

class SkyView : public MainWindowTest
{
protected:
    std::string ChoicesFile() const
    {
        const std::string settings = SettingsFile();
        return settings.substr(0, settings.rfind('/')) + "/selenar.conf";
    }

    std::optional<std::string> ReadChoices() const
    {
        std::ifstream in(ChoicesFile(), std::ios::binary);
        if (!in)
            return std::nullopt;
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void WriteChoices(const std::string &text) const
    {
        QDir().mkpath(QString::fromStdString(ChoicesFile()).section(QLatin1Char('/'), 0, -2));
        std::ofstream(ChoicesFile(), std::ios::binary) << text;
    }

    // The tooltip as it shows when the pointer rests on the picture.
    static QString ShownTip(CSelenarDlg &dlg)
    {
        CMoonImage *image = Parts(dlg).Image();
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), image->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(image, &help);
        return image->toolTip();
    }

    static QStringList Description(CSelenarDlg &dlg)
    {
        return Parts(dlg).Image()->accessibleDescription().split(QLatin1Char('\n'));
    }

    static int ClockTimers(CSelenarDlg &dlg)
    {
        int count = 0;
        for (const QTimer *timer : dlg.findChildren<QTimer *>())
            count += timer->isActive() && timer->interval() == 10 * 60 * 1000;
        return count;
    }
};

TEST_F(SkyView, TheMenuItemSwitchesThePictureAndIsKeptBesideTheSettingsFile)
{
    const TimeZone zone("Europe/Berlin");
    {
        auto dlg = Start();
        EXPECT_FALSE(Parts(*dlg).MenuAction(IDM_SKY)->isChecked());
        EXPECT_FALSE(Parts(*dlg).Image()->Sky().has_value());
        const QStringList mean = Description(*dlg);
        Parts(*dlg).MenuAction(IDM_SKY)->trigger();
        EXPECT_TRUE(Parts(*dlg).MenuAction(IDM_SKY)->isChecked());
        ASSERT_TRUE(Parts(*dlg).Image()->Sky().has_value());
        const QStringList sky = Description(*dlg);
        ASSERT_EQ(sky.size(), 3);
        EXPECT_EQ(sky[0], mean[0]);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d\\d day, [A-Z][a-z]+ [A-Z][a-z]+$"))
                        .match(sky[1]).hasMatch()) << sky[1].toStdString();
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d+\\.\\d% illuminated$")).match(sky[2]).hasMatch());
        Parts(*dlg).MenuAction(IDM_CLOSE)->trigger();
    }
    EXPECT_EQ(ReadChoices(), std::optional<std::string>("sky=1\n"));
    // The 18-byte file is as it always was.
    EXPECT_EQ(ReadSettings().size(), 18U);

    auto again = Start();
    EXPECT_TRUE(Parts(*again).MenuAction(IDM_SKY)->isChecked());
    EXPECT_TRUE(Parts(*again).Image()->Sky().has_value());
}

TEST_F(SkyView, NoChoiceMadeWritesNoFileAndKeepsTheUsersLines)
{
    {
        auto dlg = Start();
        Parts(*dlg).MenuAction(IDM_CLOSE)->trigger();
    }
    EXPECT_EQ(ReadChoices(), std::nullopt);

    WriteChoices("# mine\nsky=maybe\ncolour=blue\n");
    {
        auto dlg = Start();
        EXPECT_FALSE(Parts(*dlg).MenuAction(IDM_SKY)->isChecked());
        Parts(*dlg).MenuAction(IDM_SKY)->trigger();
        Parts(*dlg).MenuAction(IDM_CLOSE)->trigger();
    }
    EXPECT_EQ(ReadChoices(), std::optional<std::string>("# mine\nsky=maybe\ncolour=blue\nsky=1\n"));
}

TEST_F(SkyView, AChoicesFileThatCannotBeWrittenLeavesItAsItWasAndTheWindowStillCloses)
{
    // A folder where the file would be: read as nothing, saved over never.
    QDir().mkpath(QString::fromStdString(ChoicesFile()));
    auto dlg = Start();
    Parts(*dlg).MenuAction(IDM_SKY)->trigger();
    Parts(*dlg).MenuAction(IDM_CLOSE)->trigger();
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(QFileInfo(QString::fromStdString(ChoicesFile())).isDir());
    // The 18-byte file is saved all the same.
    EXPECT_EQ(ReadSettings().size(), 18U);
}

// A file the window could not read whole is never saved over: the choice
// stays for the session, and closing says once why it was not stored.
TEST_F(SkyView, AChoicesFileNotReadWholeIsLeftAsItIsAndTheCloseSaysWhy)
{
    struct Case
    {
        const char *name;
        std::function<void(const std::string &path)> make;
        const char *why;
    };
    std::string comments;
    while (comments.size() < 70000)
        comments += "# a line the user wrote by hand, one of many, in a file far past the limit\n";
    comments += "sky=0\nplace=Tokyo\n";
    const Case cases[] = {
        {"70 KB of comments", [&](const std::string &) { WriteChoices(comments); }, "longer than 64 KiB"},
        // The kernel's file of a process's memory reads as a regular file
        // whose first page is never mapped: a real read error.
        {"a read error",
         [](const std::string &path) {
             ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), QString::fromStdString(path)));
         },
         "Input/output error"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir().mkpath(QString::fromStdString(ChoicesFile()).section(QLatin1Char('/'), 0, -2));
        QFile::remove(QString::fromStdString(ChoicesFile()));
        c.make(ChoicesFile());
        const QFileInfo before(QString::fromStdString(ChoicesFile()));
        const std::optional<std::string> bytes = before.isSymLink() ? std::nullopt : ReadChoices();
        auto dlg = Start();
        Parts(*dlg).MenuAction(IDM_SKY)->trigger();
        EXPECT_TRUE(Parts(*dlg).MenuAction(IDM_SKY)->isChecked());
        EXPECT_TRUE(Parts(*dlg).Image()->Sky().has_value());
        CapturedStderr captured;
        Parts(*dlg).MenuAction(IDM_CLOSE)->trigger();
        EXPECT_EQ(captured.Text(), "selenar: cannot save the settings to " + ChoicesFile()
                                       + ": the file could not be read whole, and is left as it is (" + c.why + ")\n");
        EXPECT_FALSE(dlg->isVisible());
        const QFileInfo after(QString::fromStdString(ChoicesFile()));
        EXPECT_EQ(after.isSymLink(), before.isSymLink());
        if (bytes) {
            EXPECT_EQ(ReadChoices(), bytes);
        }
        // The 18-byte file is saved all the same.
        EXPECT_EQ(ReadSettings().size(), 18U);
    }
}

// A logout that may still be cancelled saves, and the close after it saves
// again: a file that still cannot be read is said once.
TEST_F(SkyView, ASaveRefusedForAFileNotReadWholeIsSaidOnce)
{
    WriteChoices(std::string(CHOICES_FILE_LIMIT + 1, '#'));
    const std::optional<std::string> bytes = ReadChoices();
    CSkyViewModel model;
    model.Load(nullptr);
    model.SetOn(true);
    CapturedStderr captured;
    EXPECT_FALSE(model.Save());
    EXPECT_FALSE(model.Save());
    const std::string said = captured.Text();
    EXPECT_EQ(said.find('\n'), said.size() - 1) << said;
    EXPECT_NE(said.find("(longer than 64 KiB)"), std::string::npos) << said;
    EXPECT_TRUE(model.IsOn());
    EXPECT_EQ(ReadChoices(), bytes);
    // Once the file is mended, the choice kept for the session is stored.
    WriteChoices("# mended\n");
    EXPECT_TRUE(model.Save());
    EXPECT_EQ(ReadChoices(), std::optional<std::string>("# mended\nsky=1\n"));
}

// The close stores the choices made as an edit of the file as it is then:
// lines written meanwhile by hand or by a second window stay, and so do the
// file's Windows line ends.
TEST_F(SkyView, TheCloseEditsTheFileAsItIsThen)
{
    struct Case
    {
        const char *name;
        const char *atStart;
        std::optional<std::string> meanwhile; // none: left as it was
        bool skyAtStart;
        const char *saved; // after the sky view is switched and the window closed
    };
    const Case cases[] = {
        {"a comment and a second window's place", "sky=0\n", "# by hand\nsky=0\nplace=Tokyo\n", false,
         "# by hand\nsky=1\nplace=Tokyo\n"},
        {"Windows line ends", "# mine\r\nsky=1\r\n", std::nullopt, true, "# mine\r\nsky=0\r\n"},
        {"Windows line ends written meanwhile", "", "# mine\r\nplace=Tokyo\r\n", false,
         "# mine\r\nplace=Tokyo\r\nsky=1\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TimeZone zone("Europe/Berlin");
        WriteChoices(c.atStart);
        auto dlg = Start();
        EXPECT_EQ(Parts(*dlg).MenuAction(IDM_SKY)->isChecked(), c.skyAtStart);
        Parts(*dlg).MenuAction(IDM_SKY)->trigger();
        if (c.meanwhile)
            WriteChoices(*c.meanwhile);
        Parts(*dlg).MenuAction(IDM_CLOSE)->trigger();
        EXPECT_EQ(ReadChoices(), std::optional<std::string>(c.saved));
    }
}

// "Use the time zone's place" leaves no place line, also none the program
// cannot read, which the command line would otherwise complain of on every run.
TEST_F(SkyView, TheTimeZonesPlaceDropsEveryPlaceLine)
{
    const TimeZone zone("Europe/Berlin");
    WriteChoices("place=Atlantis\nsky=1\n# mine\nplace=Tokyo\nplace=91,0\r\n");
    auto dlg = Start();
    WhenShown([]() -> QWidget * { return qobject_cast<CPlaceDlg *>(QApplication::activeModalWidget()); },
              [](QWidget *widget) {
                  for (QPushButton *button : widget->findChildren<QPushButton *>()) {
                      if (button->text() == QStringLiteral("Use the time zone's place"))
                          button->click();
                  }
              });
    dlg->OnCommand(IDM_PLACE);
    Parts(*dlg).MenuAction(IDM_CLOSE)->trigger();
    EXPECT_EQ(ReadChoices(), std::optional<std::string>("sky=1\n# mine\n"));
}

TEST_F(SkyView, WithAPlaceTheHemisphereItemsRestAndKeepTheirCheck)
{
    struct Case
    {
        const char *zone;
        bool placed;
    };
    for (const Case &c : {Case{"Europe/Berlin", true}, Case{"UTC", false}}) {
        SCOPED_TRACE(c.zone);
        const TimeZone zone(c.zone);
        WriteChoices("sky=1\n");
        auto dlg = Start();
        EXPECT_EQ(Parts(*dlg).MenuAction(IDM_NORTHERN)->isEnabled(), !c.placed);
        EXPECT_EQ(Parts(*dlg).MenuAction(IDM_SOUTHERN)->isEnabled(), !c.placed);
        EXPECT_TRUE(Parts(*dlg).MenuAction(IDM_NORTHERN)->isChecked());
        // Off, the hemisphere decides again.
        Parts(*dlg).MenuAction(IDM_SKY)->trigger();
        EXPECT_TRUE(Parts(*dlg).MenuAction(IDM_NORTHERN)->isEnabled());
        dlg->reject();
    }
}

TEST_F(SkyView, WithoutAPlaceTheSouthernChoiceTurnsTheMoonRoundInTheSkyView)
{
    const TimeZone zone("UTC");
    WriteChoices("sky=1\n");
    auto dlg = Start();
    const SkyDisc north = *Parts(*dlg).Image()->Sky();
    Parts(*dlg).MenuAction(IDM_SOUTHERN)->trigger();
    const SkyDisc south = *Parts(*dlg).Image()->Sky();
    EXPECT_NEAR(std::fmod(south.brightLimb - north.brightLimb + 360.0, 360.0), 180.0, 1e-9);
    EXPECT_NEAR(std::fmod(south.faceTurn - north.faceTurn + 360.0, 360.0), 180.0, 1e-9);
    EXPECT_EQ(south.ageLine, north.ageLine);
    dlg->reject();
}

// A stored place the window cannot read is said on its report when the
// place is first needed, in the line the command line writes, and the time
// zone's place stands in for it.
TEST_F(SkyView, AStoredPlaceThatCannotBeReadIsSaid)
{
    const TimeZone zone("Europe/Berlin");
    WriteChoices("sky=1\nplace=Atlantis\n");
    std::FILE *report = std::tmpfile();
    ASSERT_NE(report, nullptr);
    CSkyViewModel model;
    model.Load(report);
    std::fflush(report);
    EXPECT_EQ(std::ftell(report), 0L) << "nothing is said before the place is needed";
    const std::optional<NamedPlace> &place = model.Place();
    ASSERT_TRUE(place);
    EXPECT_EQ(place->name, "Berlin");
    (void)model.Place();
    std::rewind(report);
    char text[512] = {};
    const std::size_t count = std::fread(text, 1, sizeof text - 1, report);
    std::fclose(report);
    const std::string said(text, count);
    EXPECT_NE(said.find(":2: place \"Atlantis\": "), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said once: " << said;
}

TEST_F(SkyView, TheTooltipNamesMoonriseAndMoonsetForThePlaceInEitherView)
{
    struct Case
    {
        const char *zone;
        const char *sky;
        const char *expected; // a pattern of the tip's last line, or empty for no such line
    };
    const Case cases[] = {
        {"Europe/Berlin", "sky=0\n", "^(Moonrise \\d\\d:\\d\\d|No moonrise), (moonset \\d\\d:\\d\\d|no moonset) \\(Berlin\\)$"},
        {"Asia/Tokyo", "sky=1\n", "^(Moonrise \\d\\d:\\d\\d|No moonrise), (moonset \\d\\d:\\d\\d|no moonset) \\(Tokyo\\)$"},
        {"UTC", "sky=1\n", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.zone);
        const TimeZone zone(c.zone);
        WriteChoices(c.sky);
        auto dlg = Start();
        ASSERT_TRUE(ShowDay(*dlg, At(2026, 12, 23, 12, 0, 0)));
        const QStringList tip = ShownTip(*dlg).split(QLatin1Char('\n'));
        ASSERT_GE(tip.size(), 4);
        if (*c.expected != '\0') {
            ASSERT_EQ(tip.size(), 5);
            EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.expected)).match(tip.last()).hasMatch())
                << tip.last().toStdString();
        } else {
            EXPECT_EQ(tip.size(), 4);
            EXPECT_FALSE(tip.last().contains(QStringLiteral("oonrise")));
        }
        dlg->reject();
    }
}

// An eclipse at a coming phase has its line after the phases and before the
// moonrise line in the sky view, seen or not from the place (3 March 2026's
// lunar eclipse is greatest at about 11:34 UT: noon in Berlin, evening in
// Tokyo), and a full moon that is a supermoon says so on its line. The mean
// month's tooltip keeps the picture's own lines.
TEST_F(SkyView, TheTooltipSaysAComingEclipseAndASupermoon)
{
    struct Case
    {
        const char *name;
        const char *zone;
        const char *choices;
        OleDate shown;
        std::vector<QString> lines; // expected among the tip's lines, in order
        std::vector<QString> absent;
    };
    const Case cases[] = {
        {"an eclipse not seen",
         "Europe/Berlin",
         "sky=1\n",
         At(2026, 2, 25, 12, 0, 0),
         {QStringLiteral("Full Moon: 03-Mar-2026 12:38 CET, in 6 days"),
          QStringLiteral("Total lunar eclipse: 03-Mar-2026 12:34 CET, in 6 days, not seen from Berlin")},
         {}},
        {"seen from Tokyo",
         "Asia/Tokyo",
         "sky=1\n",
         At(2026, 2, 25, 12, 0, 0),
         {QStringLiteral("Total lunar eclipse: 03-Mar-2026 20:34 JST, in 6 days, seen from Tokyo")},
         {}},
        {"a supermoon", "Europe/Berlin", "sky=1\n", At(2026, 12, 18, 12, 0, 0),
         {QStringLiteral("Full Moon (supermoon): 24-Dec-2026 02:28 CET, in 6 days")}, {QStringLiteral("eclipse")}},
        {"the mean month", "Europe/Berlin", "sky=0\n", At(2026, 2, 25, 12, 0, 0), {},
         {QStringLiteral("eclipse"), QStringLiteral("supermoon")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TimeZone zone(c.zone);
        WriteChoices(c.choices);
        auto dlg = Start();
        ASSERT_TRUE(ShowDay(*dlg, c.shown));
        const QString shown = ShownTip(*dlg);
        const QStringList tip = shown.split(QLatin1Char('\n'));
        qsizetype from = 0;
        for (const QString &line : c.lines) {
            const qsizetype at = tip.indexOf(line, from);
            EXPECT_GE(at, from) << line.toStdString() << " in\n" << shown.toStdString();
            from = std::max(from, at + 1);
        }
        for (const QString &word : c.absent)
            EXPECT_FALSE(shown.contains(word)) << shown.toStdString();
        // The moonrise line stays the last.
        EXPECT_TRUE(tip.last().startsWith(QStringLiteral("Moonrise")) || tip.last().startsWith(QStringLiteral("No moonrise")))
            << shown.toStdString();
        dlg->reject();
    }
}

TEST_F(SkyView, ThePlaceDialogRefusesWhatItCannotReadAndStoresWhatItCan)
{
    const TimeZone zone("UTC");
    auto dlg = Start();
    int attempts = 0;
    WhenShown([]() -> QWidget * { return qobject_cast<CPlaceDlg *>(QApplication::activeModalWidget()); },
              [&](QWidget *widget) {
                  auto *place = static_cast<CPlaceDlg *>(widget);
                  for (const char *typed : {"91, 0", "52,5; 13,4", "Atlantis"}) {
                      place->Field()->setText(QString::fromLatin1(typed));
                      place->accept();
                      ++attempts;
                      EXPECT_TRUE(place->isVisible()) << typed;
                      EXPECT_FALSE(place->Problem()->isHidden()) << typed;
                      EXPECT_FALSE(place->Problem()->text().isEmpty()) << typed;
                  }
                  place->Field()->setText(QStringLiteral("tokyo"));
                  place->accept();
              });
    dlg->OnCommand(IDM_PLACE);
    EXPECT_EQ(attempts, 3);
    // With the place known, the hemisphere items rest in the sky view.
    Parts(*dlg).MenuAction(IDM_SKY)->trigger();
    EXPECT_FALSE(Parts(*dlg).MenuAction(IDM_NORTHERN)->isEnabled());
    ASSERT_TRUE(ShowDay(*dlg, At(2026, 12, 23, 12, 0, 0)));
    // Tokyo's times on Tokyo's clock, named so for a user elsewhere.
    EXPECT_TRUE(ShownTip(*dlg).endsWith(QStringLiteral("(Tokyo, JST)"))) << ShownTip(*dlg).toStdString();
    Parts(*dlg).MenuAction(IDM_CLOSE)->trigger();
    EXPECT_EQ(ReadChoices(), std::optional<std::string>("sky=1\nplace=tokyo\n"));
}

TEST_F(SkyView, TheClockIsFollowedOnlyInTheSkyViewWhileItShowsToday)
{
    const TimeZone zone("Europe/Berlin");
    auto dlg = Start();
    EXPECT_EQ(ClockTimers(*dlg), 0);
    Parts(*dlg).MenuAction(IDM_SKY)->trigger();
    EXPECT_EQ(ClockTimers(*dlg), 1);
    Parts(*dlg).Day()->Step(true);
    EXPECT_EQ(ClockTimers(*dlg), 0);
    dlg->GoToToday();
    EXPECT_EQ(ClockTimers(*dlg), 1);
    Parts(*dlg).MenuAction(IDM_SKY)->trigger();
    EXPECT_EQ(ClockTimers(*dlg), 0);
    dlg->reject();
}

TEST_F(SkyView, ATickThatFindsTodayGoneStopsItsTimerWithoutDeletingIt)
{
    // A tick just before midnight: it goes to today, and by the time the view
    // asks whether today is shown, the clock reads the next day. The view
    // stops following from within the timer's own tick.
    const TimeZone zone("UTC");
    const WallTime start = ReadWallClock();
    bool stepping = false;
    int reads = 0;
    auto dlg = Start();
    DayWatch(*dlg).SetClock([&] { return stepping ? start + std::chrono::days{reads++} : start; });
    Parts(*dlg).MenuAction(IDM_SKY)->trigger();
    ASSERT_EQ(ClockTimers(*dlg), 1);
    QPointer<QTimer> timer;
    for (QTimer *child : dlg->findChildren<QTimer *>())
        if (child->isActive() && child->interval() == 10 * 60 * 1000)
            timer = child;
    ASSERT_TRUE(timer);
    stepping = true;
    timer->setInterval(1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return timer.isNull() || !timer->isActive(); }, 5000));
    stepping = false;
    EXPECT_FALSE(timer.isNull());
    EXPECT_EQ(ClockTimers(*dlg), 0);
    // Today again: the same timer follows the clock again.
    dlg->GoToToday();
    ASSERT_FALSE(timer.isNull());
    EXPECT_TRUE(timer->isActive());
    dlg->reject();
}

TEST_F(SkyView, ATickLeavesADayBeingTypedInThePicker)
{
    const TimeZone zone("UTC");
    auto dlg = Start();
    Parts(*dlg).MenuAction(IDM_SKY)->trigger();
    auto *picker = static_cast<CDatePicker *>(Parts(*dlg).Picker());
    QLineEdit *field = picker->findChild<QLineEdit *>();
    ASSERT_NE(field, nullptr);
    // The year half typed: the text holds no whole day, so the value stays.
    field->end(false);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    const QString typed = field->text();
    ASSERT_TRUE(picker->IsBeingEdited()) << typed.toStdString() << " / " << picker->text().toStdString() << " / " << picker->displayFormat().toStdString();
    const OleDate before = Parts(*dlg).Day()->Date();
    emit dlg->findChild<CSkyViewModel *>()->clockTicked();
    EXPECT_EQ(field->text(), typed);
    // The picture still followed the clock.
    EXPECT_EQ(CalendarDay(Parts(*dlg).Day()->Date()), CalendarDay(before));
    // A move to another day is the user's own and shows in the picker.
    QTest::mouseClick(Parts(*dlg).LinkNext(), Qt::LeftButton);
    EXPECT_FALSE(picker->IsBeingEdited()) << field->text().toStdString();
    EXPECT_NE(field->text(), typed);
    dlg->reject();
}

} // namespace
