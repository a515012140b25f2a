// SPDX-License-Identifier: MIT
// Where the settings file lives: the folder from XDG_CONFIG_HOME or HOME,
// the first run, missing folders, and files that cannot be opened.

#include "settings_fixture.h"

namespace
{

// --- First run and missing folders -------------------------------------------

TEST_F(SettingsFileTest, FirstRunGivesTheDefaultsAndCreatesTheFolderButNoFile)
{
    AppSettings settings;
    // Set to false first, because the load sets bNorthern to true even when it fails, and only a
    // changed value shows that.
    settings.bNorthern = false;
    EXPECT_FALSE(LoadSettings(settings));
    EXPECT_TRUE(settings.bNorthern);
    // A failed load alone makes no folder; creating it is left to ApplyDefaultSettings.
    EXPECT_FALSE(fs::exists(Folder()));

    // The window position stays as it was, here 0 and 0 from the new record, which is why the
    // result equals a default-made AppSettings.
    ApplyDefaultSettings(settings);
    EXPECT_EQ(Fields(settings), Fields(AppSettings{}));
    EXPECT_EQ(Fields(settings), Fields(MakeSettings(0, 0, 5, true, true, 351)));
    EXPECT_TRUE(fs::is_directory(Folder()));
    EXPECT_TRUE(fs::is_empty(Folder()));

    // A record that was never loaded saves as those defaults: format 5, both flags 1 and stamp
    // 351.
    EXPECT_TRUE(SaveSettings(settings));
    EXPECT_EQ(ReadBytes(File()), NEW_RECORD_BYTES);
}

// The file's umask for the duration of a test, so that the modes the program
// asks for show as they are.
class ScopedUmask
{
public:
    // ::umask returns the mask it replaces, so the destructor can put it back when the test ends.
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

// Each case lists, in order, the folders expected to be made, down to the Selenar folder. The HOME
// case even makes HOME itself.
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
    // Each case starts from a fresh root, so that no folder made by an earlier case counts as
    // existing in the next.
    fs::remove_all(root);
    fs::create_directory(root);
    for (const std::string &folder : c.existing)
        fs::create_directories(root / folder);
    // Set to an absolute path under the root, or unset when the case gives std::nullopt.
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
        // The umask is 022, and it only removes bits. A 0700 result therefore means the program
        // asked for no group or other bits at all.
        EXPECT_EQ(Mode(root / folder), 0700u);
    }
    // These folders were made by fs::create_directories under umask 022, so they are 0755. Any
    // other value would mean the program changed a folder it did not make.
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
        // The load fails and changes only bNorthern, which the defaults set anyway. The defaults
        // then set format 5, full view and stamp 351, and keep the sentinel's 1111 and 2222
        // position.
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

        // No defaults run first, so the save alone must make every missing folder of the path.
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
    // Defaults over an existing file must leave its bytes alone; they only make folders that are
    // missing.
    ApplyDefaultSettings(settings);
    EXPECT_EQ(ReadBytes(File()), FIRST_EXAMPLE_BYTES);
}

TEST_F(SettingsFileTest, FolderRemovedWhileTheWindowIsOpenComesBackAtTheSave)
{
    const ScopedUmask umask(022);
    AppSettings settings;
    ApplyDefaultSettings(settings);
    ASSERT_TRUE(fs::is_directory(Folder()));
    // The whole config folder goes, not just Selenar, so the save must make both levels again,
    // each 0700.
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
        // create_directories followed by remove leaves the parents of the path in place and the
        // path itself free. WriteBytes can then put a plain file exactly where a folder is
        // expected.
        fs::create_directories(m_root / c.file);
        fs::remove(m_root / c.file);
        WriteBytes(m_root / c.file, FIRST_EXAMPLE_BYTES);
        // Taken after the blocking file exists, so the later compare shows that the defaults and
        // the save made nothing.
        const std::set<std::string> before = Tree(m_root);

        AppSettings settings;
        ApplyDefaultSettings(settings);
        SaveError error;
        EXPECT_FALSE(SaveSettings(FIRST_EXAMPLE, error));
        EXPECT_EQ(error.reason, std::make_error_code(std::errc::not_a_directory));
        // The error names the settings file's full path, whichever of its folders was the plain
        // file.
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
    // Each case leaves something at info.dat that cannot be read as a file. With the FIFO, a
    // blocking open for reading would wait for a writer that never comes, so this test would hang.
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
        // Only bNorthern moves from the sentinel, to true. The others stay as they were, so no
        // bytes were taken from what stands there.
        EXPECT_EQ(Fields(settings), Fields(MakeSettings(1111, 2222, 33, true, false, -7)));
    }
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
    // A relative or empty XDG_CONFIG_HOME falls back to HOME plus .config. Trailing slashes on
    // either variable leave no double slash. When neither gives an absolute path, the result is
    // std::nullopt.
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
    // This file would load as FIRST_EXAMPLE if "conf" were taken relative to the working folder.
    fs::create_directories(work / "conf" / "Selenar");
    WriteBytes(work / "conf" / "Selenar" / "info.dat", FIRST_EXAMPLE_BYTES);
    // Here the Selenar folder is missing, so a run that made folders under a relative HOME would
    // add it to the tree.
    fs::create_directories(work / "home" / ".config");
    // TearDown changes back to m_startFolder before removing the root.
    fs::current_path(work);
    const std::set<std::string> before = Tree(work);
    // Recorded rather than asserted, since the test cannot control the system root. The later
    // compare only shows that the cases created nothing there.
    const bool rootFolderExisted = fs::exists("/Selenar");

    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_xdgConfigHome.Set(c.xdgConfigHome);
        m_home.Set(c.home);
        EXPECT_EQ(AppDataPath(SETTINGS_FILE_SUFFIX), std::nullopt);

        AppSettings settings = SENTINEL;
        EXPECT_FALSE(LoadSettings(settings));
        // As in the unopenable-file cases, only bNorthern changes when no path can be found.
        EXPECT_EQ(Fields(settings), Fields(MakeSettings(1111, 2222, 33, true, false, -7)));

        ApplyDefaultSettings(settings);
        EXPECT_EQ(Fields(settings), Fields(MakeSettings(1111, 2222, 5, true, true, 351)));
        // With no folder to save into, the save fails without writing.
        EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE));

        // An unchanged tree means no Selenar folder was made under home/.config and no file was
        // added.
        EXPECT_EQ(Tree(work), before);
        EXPECT_EQ(ReadBytes(work / "conf" / "Selenar" / "info.dat"), FIRST_EXAMPLE_BYTES);
        EXPECT_EQ(fs::exists("/Selenar"), rootFolderExisted);
    }
}

} // namespace
