// SPDX-License-Identifier: MIT
// `selenar --panel` read back over a private session bus as a panel reads it,
// through a test watcher and host in Python: its registration, also with a
// watcher that comes late or restarts, its pixmaps against the sky's figures,
// its tooltip, its menu, a click that opens and closes the window, and a
// second start that opens the first one's window instead of an icon.
#include "private_bus.h"
#include "process_runner.h"

#include "almanac/sky_texts.h"
#include "dates/ole_date.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Debian's Python, which has gi; another on PATH (pyenv's) may not.
const QString PYTHON = QStringLiteral("/usr/bin/python3");
const QString WATCHER = QStringLiteral(PANEL_WATCHER);
// Long enough for a start on a loaded machine.
constexpr int WAIT_MS = 60000;
// A watcher that starts after the icon, as a panel at login may.
constexpr int LATE_WATCHER_MS = 2000;
// The lit share a 64-pixel disc can show, its rim left out.
constexpr double SHARE_OFF = 0.05;
constexpr int LIT_GREY = 128;

class PanelOverTheBus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Offscreen has no tray at all: the icon needs xcb.
        if (qEnvironmentVariable("QT_QPA_PLATFORM") != QStringLiteral("xcb"))
            GTEST_SKIP() << "a tray icon needs the xcb platform (tests/run-on-xvfb)";
        if (FindTool(QStringLiteral("dbus-daemon")).isEmpty())
            GTEST_SKIP() << "dbus-daemon is missing; scripts/install-deps installs it";
        if (RunProcess(PYTHON, {QStringLiteral("-c"), QStringLiteral("import gi")}).exitCode != 0)
            GTEST_SKIP() << PYTHON.toStdString() << " has no gi; scripts/install-deps installs python3-gi";
        ASSERT_TRUE(m_home.isValid());
        ASSERT_TRUE(m_runtime.isValid());
        ASSERT_FALSE(m_bus.Address().isEmpty());
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
        m_environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus.Address());
        // Berlin's place, so that the sky's figures here are the icon's.
        ASSERT_TRUE(QDir().mkpath(m_home.filePath(QStringLiteral("Selenar"))));
        QFile choices(m_home.filePath(QStringLiteral("Selenar/selenar.conf")));
        ASSERT_TRUE(choices.open(QIODevice::WriteOnly));
        choices.write("place=52.52, 13.40\n");
    }

    void TearDown() override
    {
        for (QProcess *process : {&m_panel, m_watcher.get()}) {
            if (process == nullptr || process->state() == QProcess::NotRunning)
                continue;
            process->terminate();
            if (!process->waitForFinished(WAIT_MS))
                process->kill();
        }
    }

    void StartPanel()
    {
        m_panel.setProcessEnvironment(m_environment);
        m_panel.start(QStringLiteral(SELENAR_PROGRAM), {QStringLiteral("--panel")});
        ASSERT_TRUE(m_panel.waitForStarted());
    }

    void StartWatcher()
    {
        m_watcher = std::make_unique<QProcess>();
        m_watcher->setProcessEnvironment(m_environment);
        m_watcher->start(PYTHON, {WATCHER});
        ASSERT_TRUE(m_watcher->waitForStarted());
    }

    void StopWatcher()
    {
        m_watcher->terminate();
        ASSERT_TRUE(m_watcher->waitForFinished(WAIT_MS));
    }

    // The service of the next item that registers with the watcher, or empty.
    QString NextRegistered()
    {
        const bool said = QTest::qWaitFor(
            [this] {
                m_said += QString::fromLocal8Bit(m_watcher->readAllStandardOutput());
                return m_said.contains(QStringLiteral("registered "));
            },
            WAIT_MS);
        if (!said)
            return {};
        const qsizetype at = m_said.indexOf(QStringLiteral("registered "));
        const qsizetype end = m_said.indexOf(QLatin1Char('\n'), at);
        const QString service = m_said.mid(at + 11, end - at - 11);
        m_said = m_said.mid(end + 1);
        return service;
    }

    QJsonObject Read(const QString &service)
    {
        const ProcessResult result = RunProcess(PYTHON, {WATCHER, QStringLiteral("read"), service}, m_environment);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return QJsonDocument::fromJson(result.out.toUtf8()).object();
    }

    void Activate(const QString &service)
    {
        const ProcessResult result = RunProcess(PYTHON, {WATCHER, QStringLiteral("activate"), service}, m_environment);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    }

    bool WindowShown()
    {
        const ProcessResult tree = RunProcess(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        return tree.out.contains(QStringLiteral("\"Moon Phase\""));
    }

    QTemporaryDir m_home;
    QTemporaryDir m_runtime;
    PrivateBus m_bus;
    QProcessEnvironment m_environment;
    QProcess m_panel;
    std::unique_ptr<QProcess> m_watcher;
    QString m_said;
};

// The pixmap as a panel gets it: ARGB32, each pixel in network byte order.
QImage PixmapImage(const QJsonObject &pixmap)
{
    const int width = pixmap[QStringLiteral("width")].toInt(), height = pixmap[QStringLiteral("height")].toInt();
    const QByteArray bytes = QByteArray::fromBase64(pixmap[QStringLiteral("argb")].toString().toLatin1());
    QImage image(width, height, QImage::Format_ARGB32);
    if (bytes.size() != width * height * 4)
        return {};
    for (int i = 0; i < width * height; ++i) {
        const auto at = [&](int k) { return static_cast<unsigned char>(bytes[i * 4 + k]); };
        image.setPixel(i % width, i / width, qRgba(at(1), at(2), at(3), at(0)));
    }
    return image;
}

// The disc's share that is bright and opaque, its rim left out.
double LitShare(const QImage &image)
{
    const double c = image.width() / 2.0, inner = c - 1.5;
    double inside = 0, lit = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            if (dx * dx + dy * dy > inner * inner)
                continue;
            ++inside;
            lit += qAlpha(image.pixel(x, y)) == 255 && qGray(image.pixel(x, y)) >= LIT_GREY;
        }
    }
    return inside > 0 ? lit / inside : -1;
}

TEST_F(PanelOverTheBus, APanelReadsTheSkysMoonItsTooltipAndItsMenu)
{
    StartWatcher();
    StartPanel();
    const QString service = NextRegistered();
    ASSERT_FALSE(service.isEmpty()) << m_panel.readAllStandardError().toStdString();
    const QJsonObject item = Read(service);
    const OleDate now = OleDate::Now();
    const std::optional<MoonSky> sky = SkyViewFigures(now, GeoPlace{52.52, 13.40});
    ASSERT_TRUE(sky);

    const QStringList tooltip = item[QStringLiteral("tooltip")].toString().split(QLatin1Char('\n'));
    ASSERT_EQ(tooltip.size(), 3) << tooltip.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(tooltip[0].endsWith(QStringLiteral("% illuminated"))) << tooltip[0].toStdString();
    EXPECT_EQ(tooltip[2].toStdString(), MoonRiseLine(now, NamedPlace{"52.52\u00B0 N, 13.40\u00B0 E", {52.52, 13.40}, {}}));

    QImage largest;
    for (const QJsonValue pixmap : item[QStringLiteral("pixmaps")].toArray()) {
        const QImage image = PixmapImage(pixmap.toObject());
        ASSERT_FALSE(image.isNull());
        if (image.width() > largest.width())
            largest = image;
    }
    ASSERT_EQ(largest.width(), 64);
    // The corners are the panel's own.
    EXPECT_EQ(qAlpha(largest.pixel(0, 0)), 0);
    EXPECT_NEAR(LitShare(largest), sky->illuminated / 100.0, SHARE_OFF);

    QStringList labels;
    for (const QJsonValue label : item[QStringLiteral("labels")].toArray())
        labels << label.toString();
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_EQ(labels.front(), tooltip[0]);
    for (const QString &command : {QStringLiteral("Moon Phase"), QStringLiteral("Sky"),
                                   QStringLiteral("Start with the session"), QStringLiteral("Quit")})
        EXPECT_TRUE(labels.contains(command)) << command.toStdString();
}

TEST_F(PanelOverTheBus, AClickOpensTheWindowAndTheNextClosesItSaving)
{
    StartWatcher();
    StartPanel();
    const QString service = NextRegistered();
    ASSERT_FALSE(service.isEmpty());
    ASSERT_FALSE(WindowShown());
    Activate(service);
    EXPECT_TRUE(QTest::qWaitFor([this] { return WindowShown(); }, WAIT_MS));
    Activate(service);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !WindowShown(); }, WAIT_MS));
    EXPECT_TRUE(QFile::exists(m_home.filePath(QStringLiteral("Selenar/info.dat"))));
    EXPECT_EQ(m_panel.state(), QProcess::Running);
}

TEST_F(PanelOverTheBus, ASecondPanelOpensTheFirstsWindowAndLeavesWithoutAnIcon)
{
    StartWatcher();
    StartPanel();
    const QString service = NextRegistered();
    ASSERT_FALSE(service.isEmpty()) << m_panel.readAllStandardError().toStdString();
    ASSERT_FALSE(WindowShown());
    QProcess second;
    second.setProcessEnvironment(m_environment);
    second.start(QStringLiteral(SELENAR_PROGRAM), {QStringLiteral("--panel")});
    // It leaves at once; one that made an icon of its own would run on.
    ASSERT_TRUE(second.waitForFinished(WAIT_MS)) << "the second --panel still runs";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([this] { return WindowShown(); }, WAIT_MS));
    // The first icon alone registered with the watcher.
    m_said += QString::fromLocal8Bit(m_watcher->readAllStandardOutput());
    EXPECT_FALSE(m_said.contains(QStringLiteral("registered "))) << m_said.toStdString();
    EXPECT_EQ(m_panel.state(), QProcess::Running);
    Activate(service);
    EXPECT_TRUE(QTest::qWaitFor([this] { return !WindowShown(); }, WAIT_MS));
}

// A logout's or a kill's stop signal ends the icon's process as it ends the
// window alone: the open window saves first.
TEST_F(PanelOverTheBus, AStopSignalEndsThePanelAndItsWindowSaving)
{
    StartWatcher();
    StartPanel();
    const QString service = NextRegistered();
    ASSERT_FALSE(service.isEmpty()) << m_panel.readAllStandardError().toStdString();
    Activate(service);
    ASSERT_TRUE(QTest::qWaitFor([this] { return WindowShown(); }, WAIT_MS));
    ASSERT_FALSE(QFile::exists(m_home.filePath(QStringLiteral("Selenar/info.dat"))));
    m_panel.terminate();
    ASSERT_TRUE(m_panel.waitForFinished(WAIT_MS)) << "the panel runs on after its stop signal";
    EXPECT_EQ(m_panel.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_panel.exitCode(), 0);
    EXPECT_TRUE(QFile::exists(m_home.filePath(QStringLiteral("Selenar/info.dat"))));
}

TEST_F(PanelOverTheBus, AWatcherThatComesLateOrRestartsGetsTheIcon)
{
    StartPanel();
    QTest::qWait(LATE_WATCHER_MS);
    StartWatcher();
    EXPECT_FALSE(NextRegistered().isEmpty()) << m_panel.readAllStandardError().toStdString();
    // The panel restarts: a new watcher, and the icon registers with it.
    StopWatcher();
    m_said.clear();
    StartWatcher();
    const QString again = NextRegistered();
    ASSERT_FALSE(again.isEmpty());
    EXPECT_FALSE(Read(again)[QStringLiteral("tooltip")].toString().isEmpty());
}

} // namespace
