// SPDX-License-Identifier: MIT
// A save that fails or was killed: stale temporaries, failures a real disk
// gives only rarely, and the line that says why.

#include "settings/choices_file.h"

#include "settings_fixture.h"

namespace
{

// --- Temporaries that killed saves left behind -----------------------------------

// Sets a file's times to `seconds` before now.
void Age(const fs::path &path, int seconds)
{
    // utimensat takes the access time first and the modification time second; both are set to one
    // moment so the file looks untouched for `seconds`, and 0 leaves it at the present.
    timespec times[2] = {};
    ::clock_gettime(CLOCK_REALTIME, &times[0]);
    times[0].tv_sec -= seconds;
    times[1] = times[0];
    // AT_SYMLINK_NOFOLLOW ages a link itself, not the file it leads to, so aging the Link entry
    // leaves the age of "target" as set apart.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

// The table shows the rule: only a regular file named dot, "info.dat", dot and exactly six letters
// or digits, older than a minute, is removed; 61 seconds goes and 50 stays, while five or seven
// characters, a hyphen, a further suffix, no leading dot, another base name, a folder or a link
// all stay.
TEST_F(SettingsFileTest, SaveRemovesItsOwnStaleTemporariesAndNothingElse)
{
    enum class Kind { File, Folder, Link };
    struct Entry
    {
        const char *name;
        Kind kind;
        int age;
        // Whether the save must delete the entry; every entry not removed is added to the expected
        // listing.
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
    // "target" is what the Link entry points to; it must survive with its bytes, so removal
    // neither touches the link nor follows it.
    std::set<std::string> kept = {"info.dat", "target"};
    WriteBytes(Folder() / "target", FIRST_EXAMPLE_BYTES);
    // Aged like the entries, so only its name, not its time, keeps it.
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

    // The save must still succeed and write info.dat while it clears leftovers.
    EXPECT_TRUE(SaveSettings(SECOND_EXAMPLE));
    // Equality also shows the save's own temporary is gone after the rename.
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
        // Through a link the save writes elsewhere/selenar.dat, so the stale temporary is named
        // after that file and placed in its folder, not beside info.dat.
        const fs::path file = c.throughLink ? elsewhere / "selenar.dat" : File();
        if (c.fileExists)
            WriteBytes(file, FIRST_EXAMPLE_BYTES);
        if (c.throughLink)
            fs::create_symlink(file, File());
        if (c.hardLinked)
            fs::create_hard_link(file, elsewhere / "second-name");
        // Without a link this gives ".info.dat.Qw12Er": six characters, and aged 300 seconds
        // below, so it fits the pattern the test above removes.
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
    // chown to another user needs root.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can make a file of another owner";
    const fs::path shared = m_root / "shared";
    fs::create_directories(shared);
    fs::create_directories(Folder());
    // 01777 makes the folder writable by all with the sticky bit, so files of other owners can sit
    // there under names like ours.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    fs::create_symlink(shared / "selenar.dat", File());
    const fs::path ours = shared / ".selenar.dat.Ours12";
    const fs::path theirs = shared / ".selenar.dat.Their1";
    WriteBytes(ours, FIRST_EXAMPLE_BYTES);
    WriteBytes(theirs, FIRST_EXAMPLE_BYTES);
    // Same pattern and age as ours, so the owner alone decides that this one stays.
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
    // The most bytes this call passes on to pwrite.
    std::size_t limit;
    // The errno to fail with; 0 lets the call write.
    int error;
};

// Shared by the scripted calls and ScriptedCalls, which resets them all; g_writeCalls indexes
// g_writeSteps, one step per write call.
std::vector<WriteStep> g_writeSteps;
std::size_t g_writeCalls = 0;
int g_fsyncError = 0;
int g_renameError = 0;

ssize_t ScriptedWrite(int fd, const void *data, std::size_t size, off_t offset)
{
    // Past the script every call writes in full, so a case lists only the calls up to the failure
    // it wants.
    if (g_writeCalls < g_writeSteps.size()) {
        const WriteStep step = g_writeSteps[g_writeCalls++];
        if (step.error != 0) {
            errno = step.error;
            return -1;
        }
        // A limit of 0 with no error makes pwrite write nothing and return 0, which the table
        // below expects reported as EIO.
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
    // m_saved is taken from the calls in use before the body replaces them, so the destructor puts
    // back exactly those.
    ScriptedCalls() : m_saved(SettingsFileCallsInUse())
    {
        g_writeSteps.clear();
        g_writeCalls = 0;
        g_fsyncError = 0;
        g_renameError = 0;
        // Assigning through the returned reference makes every save inside the object's scope use
        // the scripted calls.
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
        // The errno expected in error.reason; 0 means the save must succeed.
        int reason;
    };
    // In the interrupted case both EINTR calls are retried and the 4-byte partial write is
    // continued, the rest written by unscripted calls, so the save succeeds with no reason.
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
            // The inner block ends the script before the checks, so ReadBytes and Entries use the
            // real calls.
            ScriptedCalls calls;
            g_writeSteps = c.writes;
            g_fsyncError = c.fsyncError;
            g_renameError = c.renameError;
            saved = SaveSettings(SECOND_EXAMPLE, error);
        }
        EXPECT_EQ(saved, c.reason == 0);
        EXPECT_EQ(error.reason, c.reason == 0 ? std::error_code() : std::error_code(c.reason, std::generic_category()));
        EXPECT_EQ(ReadBytes(File()), c.reason == 0 ? SECOND_EXAMPLE_BYTES : FIRST_EXAMPLE_BYTES);
        // Success or failure, only info.dat remains: no temporary is left.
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
        // The bytes both names must hold afterwards; empty when writing the old bytes back fails
        // as well.
        Bytes left;
    };
    // In the first case 7 new bytes are written, the next write fails with ENOSPC and the third,
    // unscripted, puts the old bytes back; a third step of EIO instead leaves the file empty, yet
    // the reason stays the first failure, ENOSPC.
    const Case cases[] = {
        {"full half-way, the old bytes go back", {{7, 0}, {0, ENOSPC}}, ENOSPC, FIRST_EXAMPLE_BYTES},
        {"full half-way, and the old bytes fail too", {{7, 0}, {0, ENOSPC}, {0, EIO}}, ENOSPC, {}},
        {"full at the first byte: nothing changed", {{0, ENOSPC}}, ENOSPC, FIRST_EXAMPLE_BYTES},
        {"the device fails after a byte", {{1, 0}, {0, EIO}}, EIO, FIRST_EXAMPLE_BYTES},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the second name from the previous case so create_hard_link can make it again.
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
        // A count of 2 shows the file was written in place, not replaced by a new one.
        EXPECT_EQ(fs::hard_link_count(File()), 2u);
    }
}

// selenar.conf holds the user's own lines: the failure that leaves info.dat
// empty gives it its old lines back, and a file longer afterwards is cut to
// its old length again.
TEST_F(SettingsFileTest, ChoicesWithSeveralNamesAreGivenTheirOldLinesBackNotEmptied)
{
    struct Case
    {
        const char *name;
        std::string saved;
        std::vector<WriteStep> writes;
        int reason;
    };
    // old is 13 bytes; longer is 31, so writing 20 of it goes past the old end and the file must
    // be cut back to 13.
    const std::string old = "# mine\nsky=0\n";
    const std::string longer = "# mine\nsky=1\nplace=52.52,13.40\n";
    // Unlike info.dat, the file here ends with its old lines even when the first way back fails,
    // in every case.
    const Case cases[] = {
        {"full half-way, the old lines go back", longer, {{7, 0}, {0, ENOSPC}}, ENOSPC},
        {"full half-way, and the first way back fails", longer, {{7, 0}, {0, ENOSPC}, {0, EIO}}, ENOSPC},
        {"past the old end, and the first way back fails", longer, {{20, 0}, {0, EIO}, {0, EIO}}, EIO},
        {"shorter, the device fails after a byte", "sky=1\n", {{1, 0}, {0, EIO}, {0, EIO}}, EIO},
    };
    const fs::path choices = Folder() / "selenar.conf";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EmptyFolders();
        fs::remove(m_root / "second-name");
        WriteBytes(choices, Bytes(old.begin(), old.end()));
        fs::create_hard_link(choices, m_root / "second-name");
        SaveError error;
        bool saved = true;
        {
            ScriptedCalls calls;
            g_writeSteps = c.writes;
            // FromText builds the choices from c.saved; the checks show the save goes to
            // selenar.conf and both its names.
            saved = SaveChoicesFile(ChoicesFile::FromText(c.saved), error);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(error.reason, std::error_code(c.reason, std::generic_category()));
        EXPECT_EQ(ReadBytes(choices), Bytes(old.begin(), old.end()));
        EXPECT_EQ(ReadBytes(m_root / "second-name"), Bytes(old.begin(), old.end()));
        EXPECT_EQ(fs::hard_link_count(choices), 2u);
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
    // Only text given to SaveErrorLine; nothing is created at this path.
    const std::string file = "/home/u/.config/Selenar/info.dat";
    const std::string start = "selenar: cannot save the settings";
    const Case cases[] = {
        {"read-only file system", {file, std::error_code(EROFS, std::generic_category()), {}},
         start + " to " + file + ": " + std::strerror(EROFS) + "\n"},
        {"full disk", {file, std::error_code(ENOSPC, std::generic_category()), {}},
         start + " to " + file + ": " + std::strerror(ENOSPC) + "\n"},
        {"marked read-only", {file, SettingsError::MarkedReadOnly, {}},
         start + " to " + file + ": the file is read-only (its owner has no write permission)\n"},
        {"not a regular file", {"/dev/null", SettingsError::NotARegularFile, {}},
         start + " to /dev/null: not a regular file\n"},
        {"no folder known", {"", SettingsError::UndeterminedFolder, {}},
         start + ": neither XDG_CONFIG_HOME nor HOME names an absolute folder\n"},
        {"control characters in the name", {"/home/u\n\x1b[2J\x7f/info.dat", SettingsError::NotARegularFile, {}},
         start + " to /home/u\\n\\x1b[2J\\x7f/info.dat: not a regular file\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string line = SaveErrorLine(c.error);
        EXPECT_EQ(line, c.expected);
        // Exactly one newline shows the control characters in the name are written as backslash
        // escapes, not copied.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1);
    }
}

// What the window writes to stderr when it closes: the line of a failed
// save, nothing for one that worked.
std::string SaveAndReport(const AppSettings &settings, bool &saved)
{
    SaveError error;
    saved = SaveSettings(settings, error);
    // The line is made only for a failed save; a successful one reports an empty string.
    return saved ? std::string() : SaveErrorLine(error);
}

TEST_F(SettingsFileTest, FailedSaveWritesOneLineAndASavedOneNothing)
{
    WriteSettingsFile(FIRST_EXAMPLE_BYTES);
    // 0444 takes away the owner's write bit, which the save reports as MarkedReadOnly, even when
    // run as root.
    fs::permissions(File(), fs::perms(0444));
    bool saved = true;
    EXPECT_EQ(SaveAndReport(SECOND_EXAMPLE, saved),
              "selenar: cannot save the settings to " + File().string()
                  + ": the file is read-only (its owner has no write permission)\n");
    EXPECT_FALSE(saved);

    // With the write bit back the same save succeeds, so the empty report comes from success.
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
        // Builds the case's situation under the root at the settings file's place.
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
             // info.dat leads to other and other back to info.dat; the reported file is info.dat
             // itself.
             fs::create_symlink("other", file);
             fs::create_symlink("info.dat", file.parent_path() / "other");
         },
         "", std::make_error_code(std::errc::too_many_symbolic_link_levels)},
        {"a link into a folder that is not there",
         [](const fs::path &root, const fs::path &file) { fs::create_symlink(root / "gone" / "x.dat", file); },
         "gone/x.dat", std::make_error_code(std::errc::no_such_file_or_directory)},
        {"a link to a FIFO",
         [](const fs::path &root, const fs::path &file) {
             // An ASSERT in this void lambda, on failure, returns only from the lambda.
             ASSERT_EQ(::mkfifo((root / "fifo").c_str(), 0600), 0);
             fs::create_symlink(root / "fifo", file);
         },
         "fifo", SettingsError::NotARegularFile},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Folder and FIFO are removed so each case's make starts from nothing; "gone" is never
        // created.
        fs::remove_all(Folder());
        fs::remove_all(m_root / "fifo");
        fs::create_directories(Folder());
        c.make(m_root, File());
        SaveError error;
        EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE, error));
        EXPECT_EQ(error.reason, c.reason);
        // For a link the error names the path the link leads to, under the root, not info.dat.
        EXPECT_EQ(error.file, c.named.empty() ? File().string() : (m_root / c.named).string());
    }

    // With both variables unset no folder can be found, so the error names no file.
    m_xdgConfigHome.Set(std::nullopt);
    m_home.Set(std::nullopt);
    SaveError error;
    EXPECT_FALSE(SaveSettings(SECOND_EXAMPLE, error));
    EXPECT_EQ(error.reason, std::error_code(SettingsError::UndeterminedFolder));
    EXPECT_EQ(error.file, "");
}

} // namespace
