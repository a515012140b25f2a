// SPDX-License-Identifier: MIT
// The settings file's save: all or nothing, and what the user made of the
// file (links, permissions, owners, several names) kept.

#include "settings_fixture.h"

namespace
{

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

} // namespace
