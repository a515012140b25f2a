// SPDX-License-Identifier: MIT
// A time zone set while the window runs: the zone watch tells of the zone file
// replaced or rewritten and of nothing else, and the window, in a private
// mount namespace with zone files bound over /etc/localtime, acts on the new
// zone as at midnight.

#include "main_window_fixture.h"

#include "controls/simple_link.h"
#include "panel/selenar_panel.h"
#include "picture/moon_image.h"
#include "system_watch/time_zone_watch.h"
#include "almanac/sky_texts.h"
#include "dates/date_formats.h"
#include "dates/local_day.h"
#include "window/shown_day.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <cstdlib>
#include <functional>
#include <ctime>
#include <string>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char ZONE_INFO[] = "/usr/share/zoneinfo/";
// Two zones with fixed offsets 26 hours apart, so that their dates differ at
// any moment: Etc/GMT+12 is UTC-12, Pacific/Kiritimati UTC+14.
constexpr char WEST_ZONE[] = "Etc/GMT+12";
constexpr char EAST_ZONE[] = "Pacific/Kiritimati";
constexpr int WEST_OFFSET_SECONDS = -12 * 3600;
constexpr int EAST_OFFSET_SECONDS = 14 * 3600;
// Long enough for a watch on a loaded machine; a change is told in milliseconds.
constexpr int WAIT_MS = 10000;

QByteArray ZoneBytes(const char *zone)
{
    QFile file(QString::fromLatin1(ZONE_INFO) + QString::fromLatin1(zone));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Replaces the link at `path` with one to `target`, as timedatectl does: a new
// link renamed over the old.
bool ReplaceLink(const QString &path, const QString &target)
{
    const QString fresh = path + QStringLiteral(".new");
    return QFile::link(target, fresh) && std::rename(QFile::encodeName(fresh), QFile::encodeName(path)) == 0;
}

TEST(TimeZoneWatch, TellsOfTheZoneFileReplacedOrRewrittenAndOfNothingElse)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString zoneFile = folder.filePath(QStringLiteral("localtime"));
    const QString west = QString::fromLatin1(ZONE_INFO) + QString::fromLatin1(WEST_ZONE);
    const QString east = QString::fromLatin1(ZONE_INFO) + QString::fromLatin1(EAST_ZONE);
    ASSERT_TRUE(QFile::link(west, zoneFile));
    CTimeZoneWatch watch(zoneFile);
    QSignalSpy told(&watch, &CTimeZoneWatch::zoneChanged);

    // A file put in place whole, as package tools do.
    const auto renameFileOver = [&](const char *zone) {
        const QString fresh = zoneFile + QStringLiteral(".new");
        return WriteFile(fresh, ZoneBytes(zone)) && std::rename(QFile::encodeName(fresh), QFile::encodeName(zoneFile)) == 0;
    };
    struct Row
    {
        const char *name;
        std::function<bool()> change;
        bool tells;
        // For a change that is not told: one that is, to show that the watch has read past it.
        std::function<bool()> toldAfter;
    };
    const Row rows[] = {
        {"another file in the folder", [&] { return WriteFile(folder.filePath(QStringLiteral("adjtime")), "0 0 0\n"); },
         false, [&] { return ReplaceLink(zoneFile, east); }},
        {"the link replaced by one to the same file", [&] { return ReplaceLink(zoneFile, east); }, false,
         [&] { return ReplaceLink(zoneFile, west); }},
        {"the link replaced by one to another zone", [&] { return ReplaceLink(zoneFile, east); }, true, {}},
        {"the link replaced by a file", [&] { return renameFileOver(WEST_ZONE); }, true, {}},
        {"the file written over", [&] { return WriteFile(zoneFile, ZoneBytes(EAST_ZONE)); }, true, {}},
        {"the file replaced by a link", [&] { return ReplaceLink(zoneFile, west); }, true, {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const qsizetype before = told.size();
        ASSERT_TRUE(row.change());
        if (row.tells) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return told.size() > before; }, WAIT_MS));
            continue;
        }
        ASSERT_TRUE(row.toldAfter());
        EXPECT_TRUE(QTest::qWaitFor([&] { return told.size() > before; }, WAIT_MS));
        EXPECT_EQ(told.size(), before + 1);
    }
}

// The local date in a zone of fixed offset, reckoned from the clock alone:
// the process's own zone is the window's, and the test does not touch it.
std::chrono::year_month_day DateAtOffset(int offsetSeconds)
{
    const std::time_t shifted = std::time(nullptr) + offsetSeconds;
    std::tm fields {};
    gmtime_r(&shifted, &fields);
    return std::chrono::year_month_day(std::chrono::year(fields.tm_year + 1900),
                                       std::chrono::month(static_cast<unsigned>(fields.tm_mon + 1)),
                                       std::chrono::day(static_cast<unsigned>(fields.tm_mday)));
}

std::chrono::year_month_day DayOf(const OleDate &date)
{
    return std::chrono::year_month_day(std::chrono::year(date.GetYear()),
                                       std::chrono::month(static_cast<unsigned>(date.GetMonth())),
                                       std::chrono::day(static_cast<unsigned>(date.GetDay())));
}

std::string FirstLine(QObject *picture)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(picture);
    return iface != nullptr ? iface->text(QAccessible::Description).section(QLatin1Char('\n'), 0, 0).toStdString() : "";
}

// Zone files bound over /etc/localtime in a mount namespace of this thread's
// own, which only root may make; everything else keeps the system's zone.
class SystemZoneChange : public MainWindowTest
{
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root may bind a zone file over /etc/localtime";
        if (::unshare(CLONE_NEWNS) != 0)
            GTEST_SKIP() << "no mount namespace of our own: " << std::strerror(errno);
        // Nothing mounted here may reach the system's own namespace.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            GTEST_SKIP() << "the mounts cannot be made private: " << std::strerror(errno);
        ASSERT_TRUE(m_zoneFolder.isValid());
        m_zoneFile = m_zoneFolder.filePath(QStringLiteral("localtime"));
        ASSERT_TRUE(WriteFile(m_zoneFile, ZoneBytes(WEST_ZONE)));
        if (::mount(QFile::encodeName(m_zoneFile).constData(), "/etc/localtime", nullptr, MS_BIND, nullptr) != 0)
            GTEST_SKIP() << "no zone file can be bound over /etc/localtime: " << std::strerror(errno);
        m_bound = true;
        // The system's zone, not one of the environment's.
        if (const char *zone = std::getenv("TZ"))
            m_savedZone = zone;
        ::unsetenv("TZ");
        tzset();
    }

    void TearDown() override
    {
        if (m_bound)
            ::umount("/etc/localtime");
        if (m_savedZone)
            ::setenv("TZ", m_savedZone->c_str(), 1);
        tzset();
        MainWindowTest::TearDown();
    }

    // The file under the mount written over, as a zone tool rewrites
    // /etc/localtime; its time set apart from the last, as the C library
    // reads a zone file again only when its inode or its time differs.
    void SetSystemZone(const char *zone, std::time_t age = ZONE_FILE_AGE_SECONDS)
    {
        ASSERT_TRUE(WriteFile(m_zoneFile, ZoneBytes(zone)));
        const timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - age, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(m_zoneFile).constData(), times, 0), 0);
    }

    static constexpr std::time_t ZONE_FILE_AGE_SECONDS = 3600;
    QTemporaryDir m_zoneFolder;
    QString m_zoneFile;
    bool m_bound = false;
    std::optional<std::string> m_savedZone;
};

TEST_F(SystemZoneChange, TodayMovesToTheNewZonesTodayAndAnyOtherDayStays)
{
    // One window on today and one on the day after, both in the western zone.
    auto onToday = Start();
    auto onOther = Start();
    QTest::mouseClick(Parts(*onOther).LinkNext(), Qt::LeftButton);
    const OleDate other = Parts(*onOther).PickerValue();
    ASSERT_EQ(DayOf(Parts(*onToday).PickerValue()), DateAtOffset(WEST_OFFSET_SECONDS));
    ASSERT_EQ(FirstLine(Parts(*onOther).Image()).rfind("Future: ", 0), 0u) << FirstLine(Parts(*onOther).Image());

    SetSystemZone(EAST_ZONE);
    const auto eastToday = DateAtOffset(EAST_OFFSET_SECONDS);
    EXPECT_TRUE(QTest::qWaitFor([&] { return DayOf(Parts(*onToday).PickerValue()) == eastToday; }, WAIT_MS))
        << Shown(Parts(*onToday).PickerValue());
    EXPECT_EQ(FirstLine(Parts(*onToday).Image()).rfind("Today: ", 0), 0u) << FirstLine(Parts(*onToday).Image());

    // The day after the western today is the eastern today, or already past.
    const char *otherIsNow = DayOf(other) == eastToday ? "Today: " : "History: ";
    EXPECT_TRUE(QTest::qWaitFor([&] { return FirstLine(Parts(*onOther).Image()).rfind(otherIsNow, 0) == 0; }, WAIT_MS))
        << FirstLine(Parts(*onOther).Image());
    EXPECT_EQ(Shown(Parts(*onOther).PickerValue()), Shown(other));
}

TEST_F(SystemZoneChange, TheSkyViewDrawsThePresentInstantAndMoonriseOnTheNewClock)
{
    // London after Berlin: the same date for all but an hour of the day, so
    // that only the zone itself tells the window that the shown moment and
    // the moonrise line are stale.
    // Older than the next write, which the C library must tell from this one.
    SetSystemZone("Europe/Berlin", 2 * ZONE_FILE_AGE_SECONDS);
    tzset();
    const std::string settings = SettingsFile();
    const std::string folder = settings.substr(0, settings.rfind('/'));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder)));
    const NamedPlace place{"51.50\u00B0 N, 0.13\u00B0 W", {51.5, -0.13}, {}};
    ASSERT_TRUE(WriteFile(QString::fromStdString(folder + "/selenar.conf"), "sky=1\nplace=51.5, -0.13\n"));
    auto dlg = Start();
    CMoonImage *image = Parts(*dlg).Image();
    const auto riseLine = [&] {
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), image->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(image, &help);
        return image->toolTip().section(QLatin1Char('\n'), -1).toStdString();
    };
    ASSERT_EQ(riseLine(), MoonRiseLine(Parts(*dlg).Day()->Date(), place));

    SetSystemZone("Europe/London");
    EXPECT_TRUE(QTest::qWaitFor([&] { return riseLine() == MoonRiseLine(Parts(*dlg).Day()->Date(), place); },
                                WAIT_MS))
        << riseLine() << " vs " << MoonRiseLine(Parts(*dlg).Day()->Date(), place);
    // The shown moment is now, read on the new clock.
    const std::optional<std::time_t> shown = LocalInstant(Parts(*dlg).Day()->Date());
    ASSERT_TRUE(shown);
    EXPECT_LT(std::labs(static_cast<long>(*shown - std::time(nullptr))), 120L);
    dlg->reject();
}

TEST_F(SystemZoneChange, ThePanelsTooltipTellsTheNextPhaseOnTheNewClock)
{
    // Only the zone itself tells the icon that its minutes are stale: the
    // next principal phase is said on the local clock, with the zone's name.
    SetSystemZone("Europe/Berlin", 2 * ZONE_FILE_AGE_SECONDS);
    tzset();
    CSelenarPanel panel;
    panel.Start();
    const auto nextPhase = [&panel] { return panel.ToolTip().section(QLatin1Char('\n'), 1, 1).toStdString(); };
    // As the process's C library, which the zone watch has read again, says it.
    const auto localLine = [] { return SkyNextPhaseLines(OleDate::Now(), DEFAULT_DATE_FORMAT).front(); };
    const std::string berlin = localLine();
    ASSERT_EQ(nextPhase(), berlin);

    SetSystemZone("Europe/London");
    EXPECT_TRUE(QTest::qWaitFor([&] { return localLine() != berlin && nextPhase() == localLine(); }, WAIT_MS))
        << nextPhase() << " vs " << localLine();
}

} // namespace
