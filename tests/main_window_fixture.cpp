// SPDX-License-Identifier: MIT
// Shared set-up of the main window tests.

#include "main_window_fixture.h"

#include "dates/date_formats.h"
#include "mean_month/moon_texts.h"
#include "system_watch/day_watch.h"

#include <QDeadlineTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>

#include <unistd.h>

PaintCounter::PaintCounter(QWidget *widget)
{
    widget->installEventFilter(this);
}

bool PaintCounter::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++paints;
    return false;
}

// Points XDG_CONFIG_HOME at this test's own temporary folder, so that the settings file the window
// reads and writes lands there and not in the user's real configuration. The old value is kept so
// that TearDown can put it back.
void MainWindowTest::SetUp()
{
    // Without a temporary folder there is no place of the test's own for settings, so the set-up
    // stops here.
    ASSERT_TRUE(m_home.isValid());
    // An unset variable and one set to an empty string are told apart here, so TearDown can
    // restore either state exactly.
    if (const char *value = std::getenv("XDG_CONFIG_HOME")) {
        m_hadConfigHome = true;
        m_savedConfigHome = value;
    }
    setenv("XDG_CONFIG_HOME", m_home.path().toStdString().c_str(), 1);
}

// Puts the environment back as SetUp found it: the saved value if there was one, or no variable at
// all.
void MainWindowTest::TearDown()
{
    if (m_hadConfigHome)
        setenv("XDG_CONFIG_HOME", m_savedConfigHome.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

// The path under the test's folder, e.g. "/tmp/xyz/Selenar/info.dat" when m_home is "/tmp/xyz".
std::string MainWindowTest::SettingsFile() const
{
    return m_home.path().toStdString() + "/Selenar/info.dat";
}

void MainWindowTest::WriteSettings(const std::vector<std::uint8_t> &bytes) const
{
    // mkpath makes the folder and any missing parents, and does nothing when it is already there.
    QDir(m_home.path()).mkpath(QStringLiteral("Selenar"));
    // trunc drops any earlier content, so the file holds exactly the given bytes afterwards.
    std::ofstream file(SettingsFile(), std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> MainWindowTest::ReadSettings() const
{
    std::ifstream file(SettingsFile(), std::ios::binary);
    // With no file the stream is in a failed state, the two iterators compare equal at once, and
    // the result is an empty vector.
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

bool MainWindowTest::SettingsFileExists() const
{
    return QFile::exists(QString::fromStdString(SettingsFile()));
}

namespace {

// EXPECT rather than ASSERT: a window that is never exposed is reported, but the test still gets
// its window back.
std::unique_ptr<CSelenarDlg> Shown(std::unique_ptr<CSelenarDlg> dlg)
{
    dlg->show();
    // Paints reach a window only once it is exposed.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
    return dlg;
}

} // namespace

std::unique_ptr<CSelenarDlg> MainWindowTest::Start()
{
    return Shown(std::make_unique<CSelenarDlg>());
}

// The same show-and-wait as Start, but the window is built with a null parent and false as its
// second argument.
std::unique_ptr<CSelenarDlg> MainWindowTest::StartUnplaced()
{
    return Shown(std::unique_ptr<CSelenarDlg>(new CSelenarDlg(nullptr, false)));
}

// The lambda keeps the pointer, not the value, so each clock read sees whatever the test last
// stored in *now. The WallTime must outlive every read the window makes.
void MainWindowTest::UseClock(CSelenarDlg &dlg, const WallTime *now)
{
    dlg.m_dayWatch->SetClock([now] { return *now; });
}

void MainWindowTest::CheckDate(CSelenarDlg &dlg)
{
    dlg.m_dayWatch->Check();
}

CDayWatch &MainWindowTest::DayWatch(CSelenarDlg &dlg)
{
    return *dlg.m_dayWatch;
}

// Whole days from the calendar date, plus the time of day, all in UTC. For example, Utc(2026, 6,
// 10, 14, 0, 0) is the start of 10 June 2026 plus 14 hours.
WallTime Utc(int year, unsigned month, unsigned day, int hour, int minute, int second, int milliseconds)
{
    using namespace std::chrono;
    return sys_days{std::chrono::year{year} / std::chrono::month{month} / std::chrono::day{day}} +
           hours{hour} + minutes{minute} + seconds{second} + std::chrono::milliseconds{milliseconds};
}

// tzset makes the C library read TZ again; without it, local time could keep following the old
// zone.
TimeZone::TimeZone(const char *name)
{
    if (const char *value = std::getenv("TZ")) {
        m_hadZone = true;
        m_saved = value;
    }
    setenv("TZ", name, 1);
    tzset();
}

TimeZone::~TimeZone()
{
    if (m_hadZone)
        setenv("TZ", m_saved.c_str(), 1);
    else
        unsetenv("TZ");
    // The restored zone takes effect only after this second tzset.
    tzset();
}

// Each 32-bit field goes out least significant byte first: 351 = 0x15F gives 5F 01 00 00, and -1
// gives FF FF FF FF. The layout is left, top and format (12 bytes), then one byte each for
// northern and fullView, then version (4 bytes), 18 bytes in all.
std::vector<std::uint8_t> SettingsBytes(std::int32_t left, std::int32_t top, std::int32_t format,
                                        bool northern, bool fullView, std::int32_t version)
{
    std::vector<std::uint8_t> bytes;
    auto put = [&bytes](std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<std::uint8_t>(u >> shift));
    };
    put(left);
    put(top);
    put(format);
    bytes.push_back(northern ? 1 : 0);
    bytes.push_back(fullView ? 1 : 0);
    put(version);
    return bytes;
}

// m_saved keeps a duplicate of the old descriptor 2 to go back to. Flushing first sends text
// already buffered for stderr to its old target, not into the capture.
CapturedStderr::CapturedStderr() : m_file(std::tmpfile()), m_saved(::dup(STDERR_FILENO))
{
    std::fflush(stderr);
    ::dup2(::fileno(m_file), STDERR_FILENO);
}

// Restore comes first, so descriptor 2 is back on its old target before the temporary file is
// closed.
CapturedStderr::~CapturedStderr()
{
    Restore();
    std::fclose(m_file);
}

// After Restore nothing more is caught. rewind moves the stream to the file's start, so everything
// written through descriptor 2 is read back, byte by byte until EOF.
std::string CapturedStderr::Text()
{
    Restore();
    std::string text;
    std::rewind(m_file);
    for (int c = std::fgetc(m_file); c != EOF; c = std::fgetc(m_file))
        text += static_cast<char>(c);
    return text;
}

// An m_saved of -1 marks a restore already done, so Text and then the destructor may both call
// this. The flush puts stderr's buffered text into the capture before the switch back.
void CapturedStderr::Restore()
{
    if (m_saved < 0)
        return;
    std::fflush(stderr);
    ::dup2(m_saved, STDERR_FILENO);
    ::close(m_saved);
    m_saved = -1;
}

// A zero-delay single shot runs on the next turn of whatever event loop is spinning, including the
// one a modal menu or box runs.
void Soon(std::function<void()> fn)
{
    QTimer::singleShot(0, std::move(fn));
}

namespace {

// The deadline is made once and copied into each new round, so the total wait is bounded by it and
// is never restarted. ADD_FAILURE records a failure without ending the test.
void LookUntil(QDeadlineTimer deadline, std::function<QWidget *()> find, std::function<void(QWidget *)> act)
{
    Soon([deadline, find = std::move(find), act = std::move(act)]() mutable {
        if (QWidget *widget = find())
            act(widget);
        else if (!deadline.hasExpired())
            LookUntil(deadline, std::move(find), std::move(act));
        else
            ADD_FAILURE() << "what the test waited for was never shown";
    });
}

} // namespace

void WhenShown(std::function<QWidget *()> find, std::function<void(QWidget *)> act)
{
    // Looks at every turn of the event loop; gives up after a while, so that a
    // test whose menu never opens cannot act on a later test's.
    LookUntil(QDeadlineTimer(std::chrono::seconds(10)), std::move(find), std::move(act));
}

void DoubleClick(QWidget *widget, const QPoint &pos)
{
    // What a widget receives from a real double click: the second press comes
    // as the double-click event.
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QTest::mouseDClick(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// Returns whatever the day's Set returns, so a rejected date shows up as false.
bool ShowDay(const CSelenarDlg &dlg, const OleDate &date)
{
    return Parts(dlg).Day()->Set(date);
}

OleDate At(int year, int month, int day, int hour, int minute, int second)
{
    return OleDate::FromFields(year, month, day, hour, minute, second);
}

// A fixed-width pattern, so dates compare as strings with every field present.
std::string Shown(const OleDate &date)
{
    return date.Format("%Y-%m-%d %H:%M:%S");
}

std::string PickerDay(const CSelenarDlg &dlg)
{
    return Shown(Parts(dlg).PickerValue());
}

// The default format's item shows a date in that format, so its text reflects the picker's current
// day.
std::string FormatLabel(const CSelenarDlg &dlg)
{
    return Parts(dlg).MenuAction(IDM_FORMAT_FIRST + DEFAULT_DATE_FORMAT)->text().toStdString();
}

OleDate MainWindowParts::PickerValue() const
{
    return m_dlg.m_picker->Value();
}

bool Checked(const CSelenarDlg &dlg, int id)
{
    return Parts(dlg).MenuAction(id)->isChecked();
}

// Walks every format id from IDM_FORMAT_FIRST in order and collects the checked ones. The result
// is empty when none is checked, as with a stored format no item stands for.
std::vector<int> CheckedFormats(const CSelenarDlg &dlg)
{
    std::vector<int> checked;
    for (int id = IDM_FORMAT_FIRST; id < IDM_FORMAT_FIRST + DATE_FORMAT_COUNT; ++id) {
        if (Checked(dlg, id))
            checked.push_back(id);
    }
    return checked;
}
