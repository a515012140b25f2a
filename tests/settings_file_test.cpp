// SPDX-License-Identifier: MIT
// The settings file: byte-exact fixtures, files that cannot be used, the
// all-or-nothing save, links, permissions and owners a save keeps, where the
// file lives, and random files of any length.
#include "settings/settings_file.h"

#include "settings/file_calls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

using Bytes = std::vector<unsigned char>;

// Window at 100, 200, format 5, northern hemisphere, full view, stamp 351.
const Bytes FIRST_EXAMPLE_BYTES = {0x64, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x05,
                                   0x00, 0x00, 0x00, 0x01, 0x01, 0x5F, 0x01, 0x00, 0x00};
// Window at -8, 0, format 2, southern hemisphere, full view, stamp 351.
const Bytes SECOND_EXAMPLE_BYTES = {0xF8, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x02,
                                    0x00, 0x00, 0x00, 0x00, 0x01, 0x5F, 0x01, 0x00, 0x00};
// A new record that was never loaded, saved as it is.
const Bytes NEW_RECORD_BYTES = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,
                                0x00, 0x00, 0x00, 0x01, 0x01, 0x5F, 0x01, 0x00, 0x00};

AppSettings MakeSettings(std::int32_t left, std::int32_t top, std::int32_t dateFormat, bool northern,
                         bool fullView, std::int32_t version)
{
    AppSettings settings;
    settings.nLeft = left;
    settings.nTop = top;
    settings.nDateFormat = dateFormat;
    settings.bNorthern = northern;
    settings.bFullView = fullView;
    settings.nVersion = version;
    return settings;
}

const AppSettings FIRST_EXAMPLE = MakeSettings(100, 200, 5, true, true, 351);
const AppSettings SECOND_EXAMPLE = MakeSettings(-8, 0, 2, false, true, 351);

// Values no file of the fixtures holds, so that every field a load stores shows.
const AppSettings SENTINEL = MakeSettings(1111, 2222, 33, false, false, -7);

// In the record's declaration order; gtest prints tuples field by field.
auto Fields(const AppSettings &s)
{
    return std::make_tuple(s.nVersion, s.nLeft, s.nTop, s.nDateFormat, s.bNorthern, s.bFullView);
}

// Little-endian decoding by plain arithmetic, independent of how the library does it.
std::int32_t LittleEndianInt32(const Bytes &bytes, std::size_t offset)
{
    std::int64_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value * 256 + bytes[offset + i];
    if (value >= 0x80000000LL)
        value -= 0x100000000LL;
    return static_cast<std::int32_t>(value);
}

void AppendLittleEndian(Bytes &bytes, std::int32_t value)
{
    std::int64_t bits = value < 0 ? value + 0x100000000LL : value;
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(bits % 256));
        bits /= 256;
    }
}

// A stored value as a load gives it back, by the window's ranges written out:
// edges X11 can hold, the indexes of the ten format commands, else the default.
std::int32_t EdgeAsLoaded(std::int32_t edge)
{
    return std::clamp(edge, -32768, 32767);
}

std::int32_t FormatAsLoaded(std::int32_t index)
{
    return index >= 0 && index <= 9 ? index : 5;
}

Bytes ExpectedBytes(const AppSettings &s)
{
    Bytes bytes;
    AppendLittleEndian(bytes, s.nLeft);
    AppendLittleEndian(bytes, s.nTop);
    AppendLittleEndian(bytes, s.nDateFormat);
    bytes.push_back(s.bNorthern ? 1 : 0);
    bytes.push_back(s.bFullView ? 1 : 0);
    AppendLittleEndian(bytes, s.nVersion);
    return bytes;
}

void WriteBytes(const fs::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

Bytes ReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned Mode(const fs::path &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

ino_t Inode(const fs::path &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

std::set<std::string> Entries(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Every path below a folder, to show that an operation created nothing.
std::set<std::string> Tree(const fs::path &folder)
{
    std::set<std::string> paths;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        paths.insert(fs::relative(entry.path(), folder).string());
    return paths;
}

// An environment variable put back as it was when the test ends.
class SavedVariable
{
public:
    explicit SavedVariable(const char *name) : m_name(name)
    {
        if (const char *value = std::getenv(name))
            m_value = value;
    }
    ~SavedVariable() { Set(m_value); }

    void Set(const std::optional<std::string> &value) const
    {
        if (value)
            ::setenv(m_name, value->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char *m_name;
    std::optional<std::string> m_value;
};

class SettingsFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "selenar-settings-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_root = pattern;
        m_config = m_root / "config";
        fs::create_directory(m_config);
        m_xdgConfigHome.Set(m_config.string());
    }

    void TearDown() override
    {
        std::error_code ignored;
        fs::current_path(m_startFolder, ignored);
        fs::remove_all(m_root, ignored);
    }

    fs::path Folder() const { return m_config / "Selenar"; }
    fs::path File() const { return Folder() / "info.dat"; }

    // The settings folder and a folder elsewhere for link targets, both empty;
    // gives the one elsewhere.
    fs::path EmptyFolders() const
    {
        const fs::path elsewhere = m_root / "elsewhere";
        for (const fs::path &folder : {Folder(), elsewhere}) {
            fs::remove_all(folder);
            fs::create_directories(folder);
        }
        return elsewhere;
    }

    void WriteSettingsFile(const Bytes &bytes)
    {
        fs::create_directories(Folder());
        WriteBytes(File(), bytes);
    }

    const fs::path m_startFolder = fs::current_path();
    fs::path m_root;
    fs::path m_config;
    SavedVariable m_xdgConfigHome{"XDG_CONFIG_HOME"};
    SavedVariable m_home{"HOME"};
};

// --- The two example files ---------------------------------------------------

struct ExampleCase
{
    const char *name;
    const Bytes &bytes;
    const AppSettings &values;
};

const ExampleCase EXAMPLES[] = {
    {"window at 100,200, northern", FIRST_EXAMPLE_BYTES, FIRST_EXAMPLE},
    {"window at -8,0, format 2, southern", SECOND_EXAMPLE_BYTES, SECOND_EXAMPLE},
};

TEST_F(SettingsFileTest, ExampleFilesLoadToExactlyTheirValues)
{
    for (const ExampleCase &example : EXAMPLES) {
        SCOPED_TRACE(example.name);
        WriteSettingsFile(example.bytes);
        AppSettings settings = SENTINEL;
        EXPECT_TRUE(LoadSettings(settings));
        EXPECT_EQ(Fields(settings), Fields(example.values));
    }
}

TEST_F(SettingsFileTest, ExampleValuesSaveToExactlyTheirBytes)
{
    fs::create_directory(Folder());
    for (const ExampleCase &example : EXAMPLES) {
        SCOPED_TRACE(example.name);
        EXPECT_TRUE(SaveSettings(example.values));
        EXPECT_EQ(ReadBytes(File()), example.bytes);
        EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
    }
}

// --- Files of the wrong length or with odd flag bytes -------------------------

struct ContentCase
{
    const char *name;
    Bytes bytes;
    bool loaded;
    AppSettings expected;
};

Bytes Prefix(const Bytes &bytes, std::size_t size)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

Bytes WithTrailer(Bytes bytes)
{
    bytes.push_back(0xAA);
    bytes.push_back(0xBB);
    return bytes;
}

Bytes WithFlagBytes(Bytes bytes, unsigned char northern, unsigned char fullView)
{
    bytes[12] = northern;
    bytes[13] = fullView;
    return bytes;
}

TEST_F(SettingsFileTest, FileContentsLoadFieldByField)
{
    const ContentCase cases[] = {
        {"empty file changes nothing", {}, false, SENTINEL},
        {"13 bytes store the fields up to bNorthern", Prefix(SECOND_EXAMPLE_BYTES, 13), false,
         MakeSettings(-8, 0, 2, false, SENTINEL.bFullView, SENTINEL.nVersion)},
        {"17 bytes stop before the stamp", Prefix(FIRST_EXAMPLE_BYTES, 17), false,
         MakeSettings(100, 200, 5, true, true, SENTINEL.nVersion)},
        {"20 bytes: the first 18 count", WithTrailer(FIRST_EXAMPLE_BYTES), true, FIRST_EXAMPLE},
        {"flag bytes 7 and 0x80 read as true", WithFlagBytes(SECOND_EXAMPLE_BYTES, 7, 0x80), true,
         MakeSettings(-8, 0, 2, true, true, 351)},
        {"any stamp and format index are kept",
         [] {
             Bytes bytes = Prefix(FIRST_EXAMPLE_BYTES, 8);
             AppendLittleEndian(bytes, 9);
             bytes.push_back(0);
             bytes.push_back(0);
             AppendLittleEndian(bytes, 300);
             return bytes;
         }(),
         true, MakeSettings(100, 200, 9, false, false, 300)},
    };
    for (const ContentCase &c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFile(c.bytes);
        AppSettings settings = SENTINEL;
        EXPECT_EQ(LoadSettings(settings), c.loaded);
        EXPECT_EQ(Fields(settings), Fields(c.expected));
    }
}

// Values outside what the window stores would overflow its arithmetic: a
// load brings each into range. Written out here as the window needs them:
// window edges within what X11 holds, format indexes of the ten format commands.
TEST_F(SettingsFileTest, StoredValuesOutsideTheirRangeAreBroughtIntoIt)
{
    struct Case
    {
        const char *name;
        std::int32_t left, top, format;
        AppSettings expected;
    };
    const Case cases[] = {
        {"the largest values", INT32_MAX, INT32_MAX, INT32_MAX, MakeSettings(32767, 32767, 5, true, true, 351)},
        {"the smallest values", INT32_MIN, INT32_MIN, INT32_MIN, MakeSettings(-32768, -32768, 5, true, true, 351)},
        {"just past the edges", 32768, -32769, 10, MakeSettings(32767, -32768, 5, true, true, 351)},
        {"the edges themselves", 32767, -32768, 9, MakeSettings(32767, -32768, 9, true, true, 351)},
        {"a format without a menu item is kept", -8, 0, 6, MakeSettings(-8, 0, 6, true, true, 351)},
        {"a negative format", 100, 200, -1, MakeSettings(100, 200, 5, true, true, 351)},
        {"the first format", 0, 0, 0, MakeSettings(0, 0, 0, true, true, 351)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes;
        AppendLittleEndian(bytes, c.left);
        AppendLittleEndian(bytes, c.top);
        AppendLittleEndian(bytes, c.format);
        bytes.insert(bytes.end(), {1, 1, 0x5F, 0x01, 0x00, 0x00});
        WriteSettingsFile(bytes);
        AppSettings settings = SENTINEL;
        EXPECT_TRUE(LoadSettings(settings));
        EXPECT_EQ(Fields(settings), Fields(c.expected));
    }
}

// A file cut short keeps the fields it holds, and those too come in range.
TEST_F(SettingsFileTest, FileCutShortBringsTheFieldsItHoldsIntoRange)
{
    Bytes bytes;
    AppendLittleEndian(bytes, INT32_MIN);
    AppendLittleEndian(bytes, INT32_MAX);
    WriteSettingsFile(bytes);
    AppSettings settings = SENTINEL;
    EXPECT_FALSE(LoadSettings(settings));
    EXPECT_EQ(Fields(settings), Fields(MakeSettings(-32768, 32767, 33, false, false, -7)));
}

TEST_F(SettingsFileTest, ThirteenByteFileKeepsPositionAndHemisphereUnderTheDefaults)
{
    Bytes bytes;
    AppendLittleEndian(bytes, 100);
    AppendLittleEndian(bytes, 200);
    AppendLittleEndian(bytes, 3);
    bytes.push_back(0);
    WriteSettingsFile(bytes);

    AppSettings settings;
    ASSERT_FALSE(LoadSettings(settings));
    EXPECT_EQ(settings.nDateFormat, 3);
    ApplyDefaultSettings(settings);
    EXPECT_EQ(Fields(settings), Fields(MakeSettings(100, 200, 5, false, true, 351)));
}

TEST_F(SettingsFileTest, OddFileIsWrittenBackAsExactlyEighteenCleanBytes)
{
    WriteSettingsFile(WithTrailer(WithFlagBytes(SECOND_EXAMPLE_BYTES, 7, 0xFF)));
    AppSettings settings;
    ASSERT_TRUE(LoadSettings(settings));
    ASSERT_TRUE(SaveSettings(settings));
    EXPECT_EQ(ReadBytes(File()), WithFlagBytes(SECOND_EXAMPLE_BYTES, 1, 1));
}

// --- First run and missing folders -------------------------------------------

TEST_F(SettingsFileTest, FirstRunGivesTheDefaultsAndCreatesTheFolderButNoFile)
{
    AppSettings settings;
    settings.bNorthern = false;
    EXPECT_FALSE(LoadSettings(settings));
    EXPECT_TRUE(settings.bNorthern);
    EXPECT_FALSE(fs::exists(Folder()));

    ApplyDefaultSettings(settings);
    EXPECT_EQ(Fields(settings), Fields(AppSettings{}));
    EXPECT_EQ(Fields(settings), Fields(MakeSettings(0, 0, 5, true, true, 351)));
    EXPECT_TRUE(fs::is_directory(Folder()));
    EXPECT_TRUE(fs::is_empty(Folder()));

    EXPECT_TRUE(SaveSettings(settings));
    EXPECT_EQ(ReadBytes(File()), NEW_RECORD_BYTES);
}

// The file's umask for the duration of a test, so that the modes the program
// asks for show as they are.
class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : m_previous(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_previous); }

private:
    mode_t m_previous;
};

struct MissingPathCase
{
    const char *name;
    // Under the root; std::nullopt leaves the variable unset.
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    // Folders under the root that exist before.
    std::vector<std::string> existing;
    // Folders under the root the program makes, each 0700.
    std::vector<std::string> made;
};

const MissingPathCase MISSING_PATH_CASES[] = {
    {"a new user's HOME without .config", std::nullopt, "home", {"home"}, {"home/.config", "home/.config/Selenar"}},
    {"XDG_CONFIG_HOME two levels deep, none there", "a/b", "home", {"home"}, {"a", "a/b", "a/b/Selenar"}},
    {"XDG_CONFIG_HOME there, Selenar not", "conf", std::nullopt, {"conf"}, {"conf/Selenar"}},
    {"HOME itself missing", std::nullopt, "gone", {}, {"gone", "gone/.config", "gone/.config/Selenar"}},
};

// A fresh root holding only the case's folders, with the two variables
// pointing under it as the case says.
fs::path ArrangeMissingPath(const fs::path &root, const MissingPathCase &c, SavedVariable &xdgConfigHome,
                            SavedVariable &home)
{
    fs::remove_all(root);
    fs::create_directory(root);
    for (const std::string &folder : c.existing)
        fs::create_directories(root / folder);
    xdgConfigHome.Set(c.xdgConfigHome ? std::optional<std::string>((root / *c.xdgConfigHome).string())
                                      : std::nullopt);
    home.Set(c.home ? std::optional<std::string>((root / *c.home).string()) : std::nullopt);
    return root;
}

// Whatever a folder the program makes holds, nobody else looks into it, as the
// XDG base-directory rules ask; folders that were there keep their modes.
void ExpectFoldersMade(const fs::path &root, const MissingPathCase &c)
{
    for (const std::string &folder : c.made) {
        SCOPED_TRACE(folder);
        EXPECT_TRUE(fs::is_directory(root / folder));
        EXPECT_EQ(Mode(root / folder), 0700u);
    }
    for (const std::string &folder : c.existing)
        EXPECT_EQ(Mode(root / folder), 0755u) << folder;
}

TEST_F(SettingsFileTest, DefaultsCreateTheWholeMissingPathForItsOwnerOnly)
{
    const ScopedUmask umask(022);
    for (const MissingPathCase &c : MISSING_PATH_CASES) {
        SCOPED_TRACE(c.name);
        const fs::path root = ArrangeMissingPath(m_root / "missing-path", c, m_xdgConfigHome, m_home);

        AppSettings settings = SENTINEL;
        EXPECT_FALSE(LoadSettings(settings));
        ApplyDefaultSettings(settings);
        EXPECT_EQ(Fields(settings), Fields(MakeSettings(1111, 2222, 5, true, true, 351)));
        ExpectFoldersMade(root, c);
    }
}

TEST_F(SettingsFileTest, FirstSaveMakesTheWholeMissingPathToo)
{
    const ScopedUmask umask(022);
    for (const MissingPathCase &c : MISSING_PATH_CASES) {
        SCOPED_TRACE(c.name);
        const fs::path root = ArrangeMissingPath(m_root / "missing-path", c, m_xdgConfigHome, m_home);

        EXPECT_TRUE(SaveSettings(FIRST_EXAMPLE));
        ExpectFoldersMade(root, c);
        AppSettings loaded = SENTINEL;
        EXPECT_TRUE(LoadSettings(loaded));
        EXPECT_EQ(Fields(loaded), Fields(FIRST_EXAMPLE));
    }
}

TEST_F(SettingsFileTest, DefaultsLeaveAnExistingFolderAndFileAlone)
{
    WriteSettingsFile(FIRST_EXAMPLE_BYTES);
    AppSettings settings;
    ApplyDefaultSettings(settings);
    EXPECT_EQ(ReadBytes(File()), FIRST_EXAMPLE_BYTES);
}

TEST_F(SettingsFileTest, FolderRemovedWhileTheWindowIsOpenComesBackAtTheSave)
{
    const ScopedUmask umask(022);
    AppSettings settings;
    ApplyDefaultSettings(settings);
    ASSERT_TRUE(fs::is_directory(Folder()));
    fs::remove_all(m_config);

    EXPECT_TRUE(SaveSettings(FIRST_EXAMPLE));
    EXPECT_EQ(Mode(m_config), 0700u);
    EXPECT_EQ(Mode(Folder()), 0700u);
    EXPECT_EQ(ReadBytes(File()), FIRST_EXAMPLE_BYTES);
}

// A file where a folder of the path should be: nothing is made, and the save
// says which part of the path is not a folder.
TEST_F(SettingsFileTest, FileInThePlaceOfAFolderFailsTheSaveAndChangesNothing)
{
    struct Case
    {
        const char *name;
        std::string file;
    };
    const Case cases[] = {
        {"a file named Selenar", "config/Selenar"},
        {"a file named config", "config"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_config);
        fs::create_directories(m_root / c.file);
        fs::remove(m_root / c.file);
        WriteBytes(m_root / c.file, FIRST_EXAMPLE_BYTES);
        const std::set<std::string> before = Tree(m_root);

        AppSettings settings;
        ApplyDefaultSettings(settings);
        SaveError error;
        EXPECT_FALSE(SaveSettings(FIRST_EXAMPLE, error));
        EXPECT_EQ(error.reason, std::make_error_code(std::errc::not_a_directory));
        EXPECT_EQ(error.file, File().string());
        EXPECT_EQ(Tree(m_root), before);
        EXPECT_EQ(ReadBytes(m_root / c.file), FIRST_EXAMPLE_BYTES);
    }
}

// --- Files that cannot be opened -------------------------------------------------

TEST_F(SettingsFileTest, UnopenableFileOnlySetsNorthern)
{
    struct Case
    {
        const char *name;
        void (*make)(const fs::path &file);
    };
    const Case cases[] = {
        {"a folder stands at info.dat", [](const fs::path &file) { fs::create_directory(file); }},
        {"a FIFO stands at info.dat, no writer",
         [](const fs::path &file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"a link to nowhere", [](const fs::path &file) { fs::create_symlink("nowhere", file); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder());
        fs::create_directory(Folder());
        c.make(File());
        AppSettings settings = SENTINEL;
        EXPECT_FALSE(LoadSettings(settings));
        EXPECT_EQ(Fields(settings), Fields(MakeSettings(1111, 2222, 33, true, false, -7)));
    }
}

// --- The all-or-nothing save -----------------------------------------------------

// Lowers the file size limit for the duration of one call. It holds for root
// too, so the write into the new file fails however the tests are run.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_previous);
        rlimit lowered = m_previous;
        lowered.rlim_cur = bytes;
        m_active = ::setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_previousHandler);
    }
    bool Active() const { return m_active; }

private:
    rlimit m_previous{};
    void (*m_previousHandler)(int) = nullptr;
    bool m_active = false;
};

TEST_F(SettingsFileTest, FailedWriteKeepsThePreviousFileAndLeavesNoTemporary)
{
    WriteSettingsFile(FIRST_EXAMPLE_BYTES);
    bool saved = true;
    {
        FileSizeLimit limit(SETTINGS_FILE_SIZE - 8);
        ASSERT_TRUE(limit.Active());
        saved = SaveSettings(SECOND_EXAMPLE);
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(ReadBytes(File()), FIRST_EXAMPLE_BYTES);
    EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
}

TEST_F(SettingsFileTest, FolderAtTheFilesPlaceIsLeftAloneWithNoTemporary)
{
    fs::create_directories(File());
    WriteBytes(File() / "keep", FIRST_EXAMPLE_BYTES);

    EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE));
    EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
    EXPECT_EQ(ReadBytes(File() / "keep"), FIRST_EXAMPLE_BYTES);
}

TEST_F(SettingsFileTest, SaveGivesAFileWithOneNameANewFile)
{
    WriteSettingsFile(FIRST_EXAMPLE_BYTES);
    const ino_t before = Inode(File());
    // A reader that has the old file open goes on seeing all of it.
    std::ifstream reader(File(), std::ios::binary);
    ASSERT_TRUE(reader.is_open());

    ASSERT_TRUE(SaveSettings(SECOND_EXAMPLE));
    EXPECT_EQ(ReadBytes(File()), SECOND_EXAMPLE_BYTES);
    EXPECT_NE(Inode(File()), before);
    EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(reader), std::istreambuf_iterator<char>()),
              FIRST_EXAMPLE_BYTES);
    EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
}

// --- What the user made of the file ----------------------------------------------

TEST_F(SettingsFileTest, LinkAtTheFileStaysALinkAndItsTargetIsSaved)
{
    struct Case
    {
        const char *name;
        // Where the link at info.dat points, as written into the link.
        std::string link;
        // A second link on the way, from its place under the root to the file.
        std::optional<std::pair<std::string, std::string>> between;
        // The file that finally holds the record, under the root.
        std::string file;
        bool fileExists;
    };
    const std::string dotfiles = (m_root / "dotfiles").string();
    const Case cases[] = {
        {"absolute link", dotfiles + "/selenar.dat", std::nullopt, "dotfiles/selenar.dat", true},
        {"relative link", "../../dotfiles/selenar.dat", std::nullopt, "dotfiles/selenar.dat", true},
        {"two links", dotfiles + "/current", std::pair<std::string, std::string>{"dotfiles/current", "selenar.dat"},
         "dotfiles/selenar.dat", true},
        {"link to a file not there yet", dotfiles + "/selenar.dat", std::nullopt, "dotfiles/selenar.dat", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder());
        fs::remove_all(m_root / "dotfiles");
        fs::create_directories(Folder());
        fs::create_directories(m_root / "dotfiles");
        const fs::path file = m_root / c.file;
        if (c.fileExists) {
            WriteBytes(file, FIRST_EXAMPLE_BYTES);
            fs::permissions(file, fs::perms(0640));
        }
        if (c.between)
            fs::create_symlink(c.between->second, m_root / c.between->first);
        fs::create_symlink(c.link, File());
        const std::set<std::string> dotfilesBefore = Entries(m_root / "dotfiles");

        EXPECT_TRUE(SaveSettings(SECOND_EXAMPLE));
        EXPECT_TRUE(fs::is_symlink(File()));
        EXPECT_EQ(fs::read_symlink(File()).string(), c.link);
        EXPECT_EQ(ReadBytes(file), SECOND_EXAMPLE_BYTES);
        EXPECT_EQ(Mode(file), c.fileExists ? 0640u : 0600u);
        if (c.between) {
            EXPECT_TRUE(fs::is_symlink(m_root / c.between->first));
        }
        // No new file stays behind, on either side of the link.
        EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
        std::set<std::string> dotfilesAfter = dotfilesBefore;
        dotfilesAfter.insert(file.filename().string());
        EXPECT_EQ(Entries(m_root / "dotfiles"), dotfilesAfter);

        AppSettings loaded = SENTINEL;
        EXPECT_TRUE(LoadSettings(loaded));
        EXPECT_EQ(Fields(loaded), Fields(SECOND_EXAMPLE));
    }
}

TEST_F(SettingsFileTest, LinkLoopFailsAndChangesNothing)
{
    fs::create_directories(Folder());
    fs::create_symlink("other", File());
    fs::create_symlink("info.dat", Folder() / "other");
    EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE));
    EXPECT_EQ(Entries(Folder()), (std::set<std::string>{"info.dat", "other"}));
    EXPECT_EQ(fs::read_symlink(File()), "other");
}

// Taking the owner's write permission away marks a file not to be changed.
// The tests may run as root, who could open the file anyway: the mark must
// hold all the same.
TEST_F(SettingsFileTest, FileItsOwnerMayNotWriteIsLeftAloneAndTheSaveFails)
{
    struct Case
    {
        const char *name;
        unsigned mode;
        bool throughLink;
        bool hardLinked;
    };
    const Case cases[] = {
        {"read-only for all", 0444, false, false},
        {"readable by its owner only", 0400, false, false},
        {"nobody may do anything", 0000, false, false},
        {"the group may write, not the owner", 0464, false, false},
        {"read-only behind a link", 0444, true, false},
        {"read-only with a second name", 0444, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path elsewhere = EmptyFolders();
        const fs::path file = c.throughLink ? elsewhere / "selenar.dat" : File();
        WriteBytes(file, FIRST_EXAMPLE_BYTES);
        if (c.throughLink)
            fs::create_symlink(file, File());
        if (c.hardLinked)
            fs::create_hard_link(file, elsewhere / "second-name");
        fs::permissions(file, fs::perms(c.mode));
        const std::set<std::string> before = Tree(m_root);

        EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE));
        EXPECT_EQ(Tree(m_root), before);
        EXPECT_EQ(Mode(file), c.mode);
        fs::permissions(file, fs::perms(0600));
        EXPECT_EQ(ReadBytes(file), FIRST_EXAMPLE_BYTES);
    }
}

TEST_F(SettingsFileTest, SaveKeepsThePermissionBits)
{
    fs::create_directories(Folder());
    for (const unsigned mode : {0600u, 0640u, 0644u, 0660u, 0604u, 0666u, 0700u, 0200u}) {
        SCOPED_TRACE(mode);
        WriteBytes(File(), FIRST_EXAMPLE_BYTES);
        fs::permissions(File(), fs::perms(mode));
        EXPECT_TRUE(SaveSettings(SECOND_EXAMPLE));
        EXPECT_EQ(Mode(File()), mode);
        fs::permissions(File(), fs::perms(0600));
        EXPECT_EQ(ReadBytes(File()), SECOND_EXAMPLE_BYTES);
        EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
    }
}

TEST_F(SettingsFileTest, SaveKeepsTheOwnerWhereTheSystemAllows)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    constexpr uid_t OTHER_USER = 4321;
    constexpr gid_t OTHER_GROUP = 8765;
    WriteSettingsFile(FIRST_EXAMPLE_BYTES);
    fs::permissions(File(), fs::perms(0640));
    ASSERT_EQ(::chown(File().c_str(), OTHER_USER, OTHER_GROUP), 0);

    EXPECT_TRUE(SaveSettings(SECOND_EXAMPLE));
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    EXPECT_EQ(info.st_uid, OTHER_USER);
    EXPECT_EQ(info.st_gid, OTHER_GROUP);
    EXPECT_EQ(Mode(File()), 0640u);
    EXPECT_EQ(ReadBytes(File()), SECOND_EXAMPLE_BYTES);
}

// A rename would give info.dat a new file and leave the other name on the old
// one: the names would part without the user noticing.
TEST_F(SettingsFileTest, FileWithSeveralNamesIsWrittenWhereItIsAndKeepsThemAll)
{
    WriteSettingsFile(WithTrailer(FIRST_EXAMPLE_BYTES));
    fs::permissions(File(), fs::perms(0640));
    const fs::path otherName = m_root / "backup-of-info.dat";
    fs::create_hard_link(File(), otherName);
    const ino_t before = Inode(File());

    ASSERT_TRUE(SaveSettings(SECOND_EXAMPLE));
    EXPECT_EQ(ReadBytes(File()), SECOND_EXAMPLE_BYTES);
    EXPECT_EQ(ReadBytes(otherName), SECOND_EXAMPLE_BYTES);
    EXPECT_EQ(Inode(File()), before);
    EXPECT_EQ(fs::hard_link_count(File()), 2u);
    EXPECT_EQ(Mode(File()), 0640u);
    EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
}

// Part of the new record over the old one would load as a mixture of both.
// The room for the record is the file's own, so the old bytes go back in.
TEST_F(SettingsFileTest, RecordWrittenInPartIntoAFileWithSeveralNamesGetsItsOldBytesBack)
{
    struct Case
    {
        const char *name;
        Bytes old;
        rlim_t limit;
    };
    const Case cases[] = {
        {"a whole record, ten bytes written", FIRST_EXAMPLE_BYTES, 10},
        {"a record and more, one byte written", WithTrailer(FIRST_EXAMPLE_BYTES), 1},
        {"a short file that the write made longer", Prefix(FIRST_EXAMPLE_BYTES, 13), 15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_root / "backup-of-info.dat");
        WriteSettingsFile(c.old);
        const fs::path otherName = m_root / "backup-of-info.dat";
        fs::create_hard_link(File(), otherName);
        SaveError error;
        bool saved = true;
        {
            FileSizeLimit limit(c.limit);
            ASSERT_TRUE(limit.Active());
            saved = SaveSettings(SECOND_EXAMPLE, error);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(error.reason, std::make_error_code(std::errc::file_too_large));
        EXPECT_EQ(ReadBytes(File()), c.old);
        EXPECT_EQ(fs::hard_link_count(File()), 2u);
        EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
    }
}

// A link to /dev/null is how a user stops a program from saving; as root the
// save must not put a plain file in the place of a device, a FIFO or a folder.
TEST_F(SettingsFileTest, WhatIsNotARegularFileIsLeftAloneAndTheSaveFails)
{
    struct Case
    {
        const char *name;
        // Makes the thing at the path; false when the system does not allow it here.
        bool (*make)(const fs::path &path);
        bool throughLink;
        std::error_code reason;
    };
    const auto fifo = [](const fs::path &path) { return ::mkfifo(path.c_str(), 0600) == 0; };
    const auto folder = [](const fs::path &path) { return fs::create_directory(path); };
    const auto device = [](const fs::path &path) {
        return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
    };
    const auto socket = [](const fs::path &path) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        path.string().copy(address.sun_path, sizeof address.sun_path - 1);
        const bool made = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(fd);
        return made;
    };
    const std::error_code notAFile = SettingsError::NotARegularFile;
    const std::error_code isAFolder = std::make_error_code(std::errc::is_a_directory);
    const Case cases[] = {
        {"a link to a FIFO", fifo, true, notAFile},
        {"a link to a device, as /dev/null", device, true, notAFile},
        {"a link to a socket", socket, true, notAFile},
        {"a link to a folder", folder, true, isAFolder},
        {"a FIFO at info.dat", fifo, false, notAFile},
        {"a device at info.dat", device, false, notAFile},
        {"a folder at info.dat", folder, false, isAFolder},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path elsewhere = EmptyFolders();
        const fs::path thing = c.throughLink ? elsewhere / "thing" : File();
        if (!c.make(thing)) {
            std::cout << "skipped, the system does not allow it here: " << c.name << '\n';
            continue;
        }
        if (c.throughLink)
            fs::create_symlink(thing, File());
        const fs::file_status status = fs::symlink_status(thing);
        const ino_t inode = Inode(thing);
        const std::set<std::string> before = Tree(m_root);

        SaveError error;
        EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE, error));
        EXPECT_EQ(error.reason, c.reason);
        EXPECT_EQ(error.file, thing.string());
        EXPECT_EQ(fs::symlink_status(thing).type(), status.type());
        EXPECT_EQ(Inode(thing), inode);
        EXPECT_EQ(Tree(m_root), before);
    }
}

// A sudo run that kept HOME leaves a file of root's in the user's own folder.
// The folder lets the user replace it, and the owner's write bit is set: the
// save goes ahead, although the user could not open the file for writing.
TEST_F(SettingsFileTest, FileOfAnotherOwnerIsReplacedAsTheFolderAllows)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of another owner and then become the user";
    constexpr uid_t USER = 4321;
    constexpr gid_t GROUP = 8765;
    WriteSettingsFile(FIRST_EXAMPLE_BYTES);
    fs::permissions(File(), fs::perms(0644));
    for (const fs::path &folder : {m_root, m_config, Folder()})
        ASSERT_EQ(::chown(folder.c_str(), USER, GROUP), 0);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool user = ::setgroups(0, nullptr) == 0 && ::setgid(GROUP) == 0 && ::setuid(USER) == 0;
        ::_exit(!user ? 2 : SaveSettings(SECOND_EXAMPLE) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(ReadBytes(File()), SECOND_EXAMPLE_BYTES);
    EXPECT_EQ(Mode(File()), 0644u);
    struct stat info {};
    ASSERT_EQ(::stat(File().c_str(), &info), 0);
    // Only root may give a file away: the user's save makes the file the user's.
    EXPECT_EQ(info.st_uid, USER);
    EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
}

// Set-user-ID, set-group-ID and sticky bits on a settings file can only be a
// mistake; a new file made by root must not carry them on.
TEST_F(SettingsFileTest, NewFileTakesThePermissionBitsWithoutSetIdOrSticky)
{
    struct Case
    {
        unsigned before;
        unsigned after;
    };
    const Case cases[] = {
        {04755, 0755}, {02750, 0750}, {01644, 0644}, {06777, 0777}, {07600, 0600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.before);
        WriteSettingsFile(FIRST_EXAMPLE_BYTES);
        ASSERT_EQ(::chmod(File().c_str(), c.before), 0);
        ASSERT_EQ(Mode(File()), c.before);
        EXPECT_TRUE(SaveSettings(SECOND_EXAMPLE));
        EXPECT_EQ(Mode(File()), c.after);
        EXPECT_EQ(ReadBytes(File()), SECOND_EXAMPLE_BYTES);
    }
}

// --- Temporaries that killed saves left behind -----------------------------------

// Sets a file's times to `seconds` before now.
void Age(const fs::path &path, int seconds)
{
    timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(SettingsFileTest, SaveRemovesItsOwnStaleTemporariesAndNothingElse)
{
    enum class Kind { File, Folder, Link };
    struct Entry
    {
        const char *name;
        Kind kind;
        int age;
        bool removed;
    };
    const Entry entries[] = {
        {".info.dat.aB3xY9", Kind::File, 120, true},
        {".info.dat.000000", Kind::File, 3600 * 24 * 400, true},
        {".info.dat.ZZZZZZ", Kind::File, 61, true},
        {".info.dat.Fresh1", Kind::File, 0, false},
        {".info.dat.Recen2", Kind::File, 50, false},
        {".info.dat.abcde", Kind::File, 120, false},
        {".info.dat.abcdefg", Kind::File, 120, false},
        {".info.dat.abc-ef", Kind::File, 120, false},
        {".info.dat.abcdef.bak", Kind::File, 120, false},
        {"info.dat.abcdef", Kind::File, 120, false},
        {".info.dat", Kind::File, 120, false},
        {".other.dat.abcdef", Kind::File, 120, false},
        {".info.dat.Folder", Kind::Folder, 120, false},
        {".info.dat.Link12", Kind::Link, 120, false},
    };
    WriteSettingsFile(FIRST_EXAMPLE_BYTES);
    std::set<std::string> kept = {"info.dat", "target"};
    WriteBytes(Folder() / "target", FIRST_EXAMPLE_BYTES);
    Age(Folder() / "target", 120);
    for (const Entry &entry : entries) {
        const fs::path path = Folder() / entry.name;
        if (entry.kind == Kind::File)
            WriteBytes(path, FIRST_EXAMPLE_BYTES);
        else if (entry.kind == Kind::Folder)
            fs::create_directory(path);
        else
            fs::create_symlink("target", path);
        Age(path, entry.age);
        if (!entry.removed)
            kept.insert(entry.name);
    }

    EXPECT_TRUE(SaveSettings(SECOND_EXAMPLE));
    EXPECT_EQ(Entries(Folder()), kept);
    EXPECT_EQ(ReadBytes(Folder() / "target"), FIRST_EXAMPLE_BYTES);
    EXPECT_EQ(ReadBytes(File()), SECOND_EXAMPLE_BYTES);
}

// The first save, killed, leaves no info.dat but its temporary; with a link,
// the temporaries are beside the file the link leads to.
TEST_F(SettingsFileTest, StaleTemporariesGoWhereverTheSaveWrites)
{
    struct Case
    {
        const char *name;
        bool throughLink;
        bool hardLinked;
        bool fileExists;
    };
    const Case cases[] = {
        {"no file yet", false, false, false},
        {"a file with several names", false, true, true},
        {"a link to a file elsewhere", true, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path elsewhere = EmptyFolders();
        const fs::path file = c.throughLink ? elsewhere / "selenar.dat" : File();
        if (c.fileExists)
            WriteBytes(file, FIRST_EXAMPLE_BYTES);
        if (c.throughLink)
            fs::create_symlink(file, File());
        if (c.hardLinked)
            fs::create_hard_link(file, elsewhere / "second-name");
        const fs::path stale = file.parent_path() / ("." + file.filename().string() + ".Qw12Er");
        WriteBytes(stale, FIRST_EXAMPLE_BYTES);
        Age(stale, 300);

        EXPECT_TRUE(SaveSettings(SECOND_EXAMPLE));
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_EQ(ReadBytes(file), SECOND_EXAMPLE_BYTES);
    }
}

// A link may lead into a folder others share: there only our own leftovers go.
TEST_F(SettingsFileTest, InASharedFolderOnlyOurOwnStaleTemporariesGo)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of another owner";
    const fs::path shared = m_root / "shared";
    fs::create_directories(shared);
    fs::create_directories(Folder());
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_symlink(shared / "selenar.dat", File());
    const fs::path ours = shared / ".selenar.dat.Ours12";
    const fs::path theirs = shared / ".selenar.dat.Their1";
    WriteBytes(ours, FIRST_EXAMPLE_BYTES);
    WriteBytes(theirs, FIRST_EXAMPLE_BYTES);
    ASSERT_EQ(::chown(theirs.c_str(), 4321, 8765), 0);
    Age(ours, 300);
    Age(theirs, 300);

    EXPECT_TRUE(SaveSettings(SECOND_EXAMPLE));
    EXPECT_FALSE(fs::exists(ours));
    EXPECT_TRUE(fs::exists(theirs));
    EXPECT_EQ(ReadBytes(shared / "selenar.dat"), SECOND_EXAMPLE_BYTES);
}

// --- Failures a real disk gives only rarely ---------------------------------------

// What the injected write does on one call: write at most `limit` bytes, or
// fail with `error` when it is not 0.
struct WriteStep
{
    std::size_t limit;
    int error;
};

std::vector<WriteStep> g_writeSteps;
std::size_t g_writeCalls = 0;
int g_fsyncError = 0;
int g_renameError = 0;

ssize_t ScriptedWrite(int fd, const void *data, std::size_t size, off_t offset)
{
    if (g_writeCalls < g_writeSteps.size()) {
        const WriteStep step = g_writeSteps[g_writeCalls++];
        if (step.error != 0) {
            errno = step.error;
            return -1;
        }
        size = std::min(size, step.limit);
    }
    return ::pwrite(fd, data, size, offset);
}

int ScriptedFsync(int fd)
{
    if (g_fsyncError != 0) {
        errno = g_fsyncError;
        return -1;
    }
    return ::fsync(fd);
}

int ScriptedRename(const char *from, const char *to)
{
    if (g_renameError != 0) {
        errno = g_renameError;
        return -1;
    }
    return std::rename(from, to);
}

// Puts the scripted calls in place of the real ones for one test.
class ScriptedCalls
{
public:
    ScriptedCalls() : m_saved(SettingsFileCallsInUse())
    {
        g_writeSteps.clear();
        g_writeCalls = 0;
        g_fsyncError = 0;
        g_renameError = 0;
        SettingsFileCallsInUse() = {ScriptedWrite, ScriptedFsync, ScriptedRename};
    }
    ~ScriptedCalls() { SettingsFileCallsInUse() = m_saved; }

private:
    SettingsFileCalls m_saved;
};

TEST_F(SettingsFileTest, FailingWriteSyncOrRenameKeepsThePreviousFileAndSaysWhy)
{
    struct Case
    {
        const char *name;
        std::vector<WriteStep> writes;
        int fsyncError;
        int renameError;
        int reason;
    };
    const Case cases[] = {
        {"a full disk at the first byte", {{0, ENOSPC}}, 0, 0, ENOSPC},
        {"a full disk half-way", {{9, 0}, {0, ENOSPC}}, 0, 0, ENOSPC},
        {"a write that makes no progress", {{0, 0}}, 0, 0, EIO},
        {"interrupted, then written", {{0, EINTR}, {4, 0}, {0, EINTR}}, 0, 0, 0},
        {"the device fails at the sync", {}, EIO, 0, EIO},
        {"a quota reached at the sync", {}, EDQUOT, 0, EDQUOT},
        {"the rename refused", {}, 0, EBUSY, EBUSY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        WriteSettingsFile(FIRST_EXAMPLE_BYTES);
        SaveError error;
        bool saved = false;
        {
            ScriptedCalls calls;
            g_writeSteps = c.writes;
            g_fsyncError = c.fsyncError;
            g_renameError = c.renameError;
            saved = SaveSettings(SECOND_EXAMPLE, error);
        }
        EXPECT_EQ(saved, c.reason == 0);
        EXPECT_EQ(error.reason, c.reason == 0 ? std::error_code() : std::error_code(c.reason, std::generic_category()));
        EXPECT_EQ(ReadBytes(File()), c.reason == 0 ? SECOND_EXAMPLE_BYTES : FIRST_EXAMPLE_BYTES);
        EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
    }
}

TEST_F(SettingsFileTest, FileWithSeveralNamesIsEmptiedOnlyWhenItsOldBytesCannotGoBack)
{
    struct Case
    {
        const char *name;
        std::vector<WriteStep> writes;
        int reason;
        Bytes left;
    };
    const Case cases[] = {
        {"full half-way, the old bytes go back", {{7, 0}, {0, ENOSPC}}, ENOSPC, FIRST_EXAMPLE_BYTES},
        {"full half-way, and the old bytes fail too", {{7, 0}, {0, ENOSPC}, {0, EIO}}, ENOSPC, {}},
        {"full at the first byte: nothing changed", {{0, ENOSPC}}, ENOSPC, FIRST_EXAMPLE_BYTES},
        {"the device fails after a byte", {{1, 0}, {0, EIO}}, EIO, FIRST_EXAMPLE_BYTES},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(m_root / "second-name");
        WriteSettingsFile(FIRST_EXAMPLE_BYTES);
        fs::create_hard_link(File(), m_root / "second-name");
        SaveError error;
        bool saved = true;
        {
            ScriptedCalls calls;
            g_writeSteps = c.writes;
            saved = SaveSettings(SECOND_EXAMPLE, error);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(error.reason, std::error_code(c.reason, std::generic_category()));
        EXPECT_EQ(ReadBytes(File()), c.left);
        EXPECT_EQ(ReadBytes(m_root / "second-name"), c.left);
        EXPECT_EQ(fs::hard_link_count(File()), 2u);
    }
}

// --- Saying why a save failed -------------------------------------------------------

TEST(SaveErrorLine, NamesTheFileAndTheReasonOnOneLine)
{
    struct Case
    {
        const char *name;
        SaveError error;
        std::string expected;
    };
    const std::string file = "/home/u/.config/Selenar/info.dat";
    const std::string start = "selenar: cannot save the settings";
    const Case cases[] = {
        {"read-only file system", {file, std::error_code(EROFS, std::generic_category())},
         start + " to " + file + ": " + std::strerror(EROFS) + "\n"},
        {"full disk", {file, std::error_code(ENOSPC, std::generic_category())},
         start + " to " + file + ": " + std::strerror(ENOSPC) + "\n"},
        {"marked read-only", {file, SettingsError::MarkedReadOnly},
         start + " to " + file + ": the file is read-only (its owner has no write permission)\n"},
        {"not a regular file", {"/dev/null", SettingsError::NotARegularFile},
         start + " to /dev/null: not a regular file\n"},
        {"no folder known", {"", SettingsError::UndeterminedFolder},
         start + ": neither XDG_CONFIG_HOME nor HOME names an absolute folder\n"},
        {"control characters in the name", {"/home/u\n\x1b[2J\x7f/info.dat", SettingsError::NotARegularFile},
         start + " to /home/u\\n\\x1b[2J\\x7f/info.dat: not a regular file\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = SaveErrorLine(c.error);
        EXPECT_EQ(line, c.expected);
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    }
}

// What the window writes to stderr when it closes.
std::string SaveAndReport(const AppSettings &settings, bool &saved)
{
    char *buffer = nullptr;
    std::size_t size = 0;
    std::FILE *report = ::open_memstream(&buffer, &size);
    saved = SaveSettings(settings, report);
    std::fclose(report);
    std::string text(buffer, size);
    std::free(buffer);
    return text;
}

TEST_F(SettingsFileTest, FailedSaveWritesOneLineAndASavedOneNothing)
{
    WriteSettingsFile(FIRST_EXAMPLE_BYTES);
    fs::permissions(File(), fs::perms(0444));
    bool saved = true;
    EXPECT_EQ(SaveAndReport(SECOND_EXAMPLE, saved),
              "selenar: cannot save the settings to " + File().string()
                  + ": the file is read-only (its owner has no write permission)\n");
    EXPECT_FALSE(saved);

    fs::permissions(File(), fs::perms(0644));
    EXPECT_EQ(SaveAndReport(SECOND_EXAMPLE, saved), "");
    EXPECT_TRUE(saved);
    EXPECT_EQ(ReadBytes(File()), SECOND_EXAMPLE_BYTES);
}

TEST_F(SettingsFileTest, FailedSaveNamesTheFileAndTheReason)
{
    struct Case
    {
        const char *name;
        void (*make)(const fs::path &root, const fs::path &file);
        // Under the root; empty for the settings file itself.
        std::string named;
        std::error_code reason;
    };
    const Case cases[] = {
        {"read-only file",
         [](const fs::path &, const fs::path &file) {
             WriteBytes(file, FIRST_EXAMPLE_BYTES);
             fs::permissions(file, fs::perms(0400));
         },
         "", SettingsError::MarkedReadOnly},
        {"a loop of links",
         [](const fs::path &, const fs::path &file) {
             fs::create_symlink("other", file);
             fs::create_symlink("info.dat", file.parent_path() / "other");
         },
         "", std::make_error_code(std::errc::too_many_symbolic_link_levels)},
        {"a link into a folder that is not there",
         [](const fs::path &root, const fs::path &file) { fs::create_symlink(root / "gone" / "x.dat", file); },
         "gone/x.dat", std::make_error_code(std::errc::no_such_file_or_directory)},
        {"a link to a FIFO",
         [](const fs::path &root, const fs::path &file) {
             ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
             fs::create_symlink(root / "fifo", file);
         },
         "fifo", SettingsError::NotARegularFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(Folder());
        fs::remove_all(m_root / "fifo");
        fs::create_directories(Folder());
        c.make(m_root, File());
        SaveError error;
        EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE, error));
        EXPECT_EQ(error.reason, c.reason);
        EXPECT_EQ(error.file, c.named.empty() ? File().string() : (m_root / c.named).string());
    }

    m_xdgConfigHome.Set(std::nullopt);
    m_home.Set(std::nullopt);
    SaveError error;
    EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE, error));
    EXPECT_EQ(error.reason, std::error_code(SettingsError::UndeterminedFolder));
    EXPECT_EQ(error.file, "");
}

// --- Where the file lives -----------------------------------------------------------

struct LocationCase
{
    const char *name;
    std::optional<std::string> xdgConfigHome;
    std::optional<std::string> home;
    std::string_view suffix;
    std::optional<std::string> expected;
};

TEST_F(SettingsFileTest, AppDataPathFollowsXdgThenHome)
{
    const LocationCase cases[] = {
        {"absolute XDG_CONFIG_HOME", "/x/conf", "/home/u", SETTINGS_FILE_SUFFIX, "/x/conf/Selenar/info.dat"},
        {"trailing slashes dropped", "/x/conf//", "/home/u", SETTINGS_FILE_SUFFIX, "/x/conf/Selenar/info.dat"},
        {"folder suffix unchanged", "/x/conf", std::nullopt, SETTINGS_FOLDER_SUFFIX, "/x/conf/Selenar/"},
        {"XDG_CONFIG_HOME unset", std::nullopt, "/home/u", SETTINGS_FILE_SUFFIX,
         "/home/u/.config/Selenar/info.dat"},
        {"XDG_CONFIG_HOME empty", "", "/home/u/", SETTINGS_FILE_SUFFIX, "/home/u/.config/Selenar/info.dat"},
        {"XDG_CONFIG_HOME relative", "conf", "/home/u", SETTINGS_FILE_SUFFIX,
         "/home/u/.config/Selenar/info.dat"},
        {"HOME is the root", std::nullopt, "/", SETTINGS_FILE_SUFFIX, "/.config/Selenar/info.dat"},
        {"nothing set", std::nullopt, std::nullopt, SETTINGS_FILE_SUFFIX, std::nullopt},
        {"both empty", "", "", SETTINGS_FILE_SUFFIX, std::nullopt},
        {"both relative", "conf", "home", SETTINGS_FILE_SUFFIX, std::nullopt},
    };
    for (const LocationCase &c : cases) {
        SCOPED_TRACE(c.name);
        m_xdgConfigHome.Set(c.xdgConfigHome);
        m_home.Set(c.home);
        EXPECT_EQ(AppDataPath(c.suffix), c.expected);
    }
}

// Relative values would point into the working folder. There, one place holds
// a valid file and the other a parent folder without "Selenar", so reading,
// writing or creating anything would show.
TEST_F(SettingsFileTest, UndeterminedFolderIsNeitherReadNorWritten)
{
    struct Case
    {
        const char *name;
        std::optional<std::string> xdgConfigHome;
        std::optional<std::string> home;
    };
    const Case cases[] = {
        {"XDG_CONFIG_HOME relative, HOME unset", "conf", std::nullopt},
        {"XDG_CONFIG_HOME relative, HOME relative", "conf", "home"},
        {"XDG_CONFIG_HOME empty, HOME relative", "", "home"},
        {"XDG_CONFIG_HOME unset, HOME relative", std::nullopt, "home"},
        {"XDG_CONFIG_HOME empty, HOME unset", "", std::nullopt},
        {"XDG_CONFIG_HOME unset, HOME empty", std::nullopt, ""},
    };
    const fs::path work = m_root / "work";
    fs::create_directories(work / "conf" / "Selenar");
    WriteBytes(work / "conf" / "Selenar" / "info.dat", FIRST_EXAMPLE_BYTES);
    fs::create_directories(work / "home" / ".config");
    fs::current_path(work);
    const std::set<std::string> before = Tree(work);
    const bool rootFolderExisted = fs::exists("/Selenar");

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_xdgConfigHome.Set(c.xdgConfigHome);
        m_home.Set(c.home);
        EXPECT_EQ(AppDataPath(SETTINGS_FILE_SUFFIX), std::nullopt);

        AppSettings settings = SENTINEL;
        EXPECT_FALSE(LoadSettings(settings));
        EXPECT_EQ(Fields(settings), Fields(MakeSettings(1111, 2222, 33, true, false, -7)));

        ApplyDefaultSettings(settings);
        EXPECT_EQ(Fields(settings), Fields(MakeSettings(1111, 2222, 5, true, true, 351)));
        EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE));

        EXPECT_EQ(Tree(work), before);
        EXPECT_EQ(ReadBytes(work / "conf" / "Selenar" / "info.dat"), FIRST_EXAMPLE_BYTES);
        EXPECT_EQ(fs::exists("/Selenar"), rootFolderExisted);
    }
}

// --- Random files --------------------------------------------------------------------

constexpr std::uint32_t RANDOM_SEED = 20020113;
constexpr int RANDOM_FILES = 3000;
constexpr std::size_t LONGEST_RANDOM_FILE = 40;

TEST_F(SettingsFileTest, RandomFilesLoadInFileOrderUpToTheFirstIncompleteField)
{
    std::mt19937 random(RANDOM_SEED);
    std::uniform_int_distribution<std::size_t> length(0, LONGEST_RANDOM_FILE);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<std::int32_t> any;
    std::bernoulli_distribution coin;
    std::set<std::size_t> lengthsSeen;

    for (int i = 0; i < RANDOM_FILES; ++i) {
        Bytes bytes(length(random));
        // Zero bytes often enough that false flags turn up.
        for (unsigned char &b : bytes)
            b = coin(random) ? 0 : static_cast<unsigned char>(byte(random));
        lengthsSeen.insert(bytes.size());
        const AppSettings start = MakeSettings(any(random), any(random), any(random), coin(random),
                                               coin(random), any(random));

        AppSettings expected = start;
        const std::size_t n = bytes.size();
        if (n >= 4)
            expected.nLeft = EdgeAsLoaded(LittleEndianInt32(bytes, 0));
        if (n >= 8)
            expected.nTop = EdgeAsLoaded(LittleEndianInt32(bytes, 4));
        if (n >= 12)
            expected.nDateFormat = FormatAsLoaded(LittleEndianInt32(bytes, 8));
        if (n >= 13)
            expected.bNorthern = bytes[12] != 0;
        if (n >= 14)
            expected.bFullView = bytes[13] != 0;
        if (n >= 18)
            expected.nVersion = LittleEndianInt32(bytes, 14);

        WriteSettingsFile(bytes);
        AppSettings settings = start;
        const bool loaded = LoadSettings(settings);
        ASSERT_EQ(loaded, n >= SETTINGS_FILE_SIZE) << "file " << i << " of " << n << " bytes";
        ASSERT_EQ(Fields(settings), Fields(expected)) << "file " << i << " of " << n << " bytes";
    }
    EXPECT_EQ(lengthsSeen.size(), LONGEST_RANDOM_FILE + 1);
}

TEST_F(SettingsFileTest, RandomRecordsSaveAsTheirBytesAndLoadBackInRange)
{
    std::mt19937 random(RANDOM_SEED);
    std::uniform_int_distribution<std::int32_t> any;
    std::uniform_int_distribution<std::int32_t> edge(-40000, 40000);
    std::uniform_int_distribution<std::int32_t> format(-3, 12);
    std::bernoulli_distribution coin;
    fs::create_directory(Folder());

    std::vector<AppSettings> records = {
        MakeSettings(INT32_MIN, INT32_MAX, -1, false, false, 0),
        MakeSettings(INT32_MAX, INT32_MIN, 0x01020304, true, false, INT32_MIN),
    };
    for (int i = 0; i < RANDOM_FILES / 10; ++i) {
        records.push_back(MakeSettings(any(random), any(random), any(random), coin(random), coin(random),
                                       any(random)));
        records.push_back(MakeSettings(edge(random), edge(random), format(random), coin(random), coin(random),
                                       any(random)));
    }

    int unchanged = 0;
    for (const AppSettings &record : records) {
        SCOPED_TRACE(::testing::PrintToString(Fields(record)));
        ASSERT_TRUE(SaveSettings(record));
        ASSERT_EQ(ReadBytes(File()), ExpectedBytes(record));
        AppSettings loaded = SENTINEL;
        ASSERT_TRUE(LoadSettings(loaded));
        AppSettings expected = record;
        expected.nLeft = EdgeAsLoaded(record.nLeft);
        expected.nTop = EdgeAsLoaded(record.nTop);
        expected.nDateFormat = FormatAsLoaded(record.nDateFormat);
        ASSERT_EQ(Fields(loaded), Fields(expected));
        unchanged += Fields(loaded) == Fields(record) ? 1 : 0;
    }
    // Both kinds turned up: records that came back as they were, and others.
    EXPECT_GT(unchanged, RANDOM_FILES / 100);
    EXPECT_LT(unchanged, static_cast<int>(records.size()));
    EXPECT_EQ(Entries(Folder()), std::set<std::string>{"info.dat"});
}

} // namespace
