// SPDX-License-Identifier: MIT
// info.dat as a link to a file the user may write in a folder the user may
// not (a shared or read-only-folder location): no new file can be made beside
// it, so the save writes the file where it is, and a write that fails half-way
// puts the old bytes back. selenar.conf there that its owner may write but
// not read is not written at all. Run as another user in a child process, as
// only root can set that up and then become someone else.
#include "settings/choices_file.h"
#include "settings/file_calls.h"
#include "settings/settings_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{

using Bytes = std::vector<unsigned char>;

constexpr uid_t USER = 4321;
constexpr gid_t GROUP = 8765;
// The child's exit status when it could not become the user.
constexpr int NOT_THE_USER = 255;

// Window at 100, 200, format 5, northern hemisphere, full view, stamp 351.
const Bytes OLD_BYTES = {0x64, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x05,
                         0x00, 0x00, 0x00, 0x01, 0x01, 0x5F, 0x01, 0x00, 0x00};
// Window at -8, 0, format 2, southern hemisphere, full view, stamp 351.
const Bytes NEW_BYTES = {0xF8, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x02,
                         0x00, 0x00, 0x00, 0x00, 0x01, 0x5F, 0x01, 0x00, 0x00};

AppSettings NewSettings()
{
    AppSettings settings;
    settings.nLeft = -8;
    settings.nTop = 0;
    settings.nDateFormat = 2;
    settings.bNorthern = false;
    settings.bFullView = true;
    settings.nVersion = 351;
    return settings;
}

Bytes ReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::set<std::string> Entries(const fs::path &folder)
{
    std::set<std::string> names;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// A disk that fills after the first half of the record: the first write goes
// half-way, the next fails, and those after it (the way back) work again.
int s_writes = 0;
ssize_t HalfThenFull(int fd, const void *data, std::size_t size, off_t offset)
{
    switch (s_writes++) {
    case 0: return ::pwrite(fd, data, size / 2, offset);
    case 1: errno = ENOSPC; return -1;
    default: return ::pwrite(fd, data, size, offset);
    }
}

class SettingsLinkFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "only root can make a folder the user cannot write and then become the user";
        char pattern[] = "/tmp/selenar-link-folder-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_root = pattern;
        m_shared = m_root / "shared";
        m_config = m_root / "config";
        fs::create_directories(m_shared);
        fs::create_directories(m_config / "Selenar");
        // The user owns the settings folders and the file, not the folder it lies in.
        fs::permissions(m_root, fs::perms(0755));
        fs::permissions(m_shared, fs::perms(0755));
        std::ofstream(m_shared / "info.dat", std::ios::binary)
            .write(reinterpret_cast<const char *>(OLD_BYTES.data()), static_cast<std::streamsize>(OLD_BYTES.size()));
        fs::permissions(m_shared / "info.dat", fs::perms(0644));
        ASSERT_EQ(::chown((m_shared / "info.dat").c_str(), USER, GROUP), 0);
        for (const fs::path &folder : {m_config, m_config / "Selenar"})
            ASSERT_EQ(::chown(folder.c_str(), USER, GROUP), 0);
        fs::create_symlink(m_shared / "info.dat", Link());
        ASSERT_EQ(::lchown(Link().c_str(), USER, GROUP), 0);
    }

    void TearDown() override
    {
        if (!m_root.empty())
            fs::remove_all(m_root);
    }

    fs::path Link() const { return m_config / "Selenar" / "info.dat"; }
    fs::path Target() const { return m_shared / "info.dat"; }

    // Runs the save as the user in a child; gives 0 for a save that worked,
    // else the value of the error it failed with.
    int AsUser(const std::function<bool(SaveError &)> &save) const
    {
        const pid_t child = ::fork();
        if (child == 0) {
            const bool user = ::setgroups(0, nullptr) == 0 && ::setgid(GROUP) == 0 && ::setuid(USER) == 0;
            if (!user || ::setenv("XDG_CONFIG_HOME", m_config.c_str(), 1) != 0)
                ::_exit(NOT_THE_USER);
            SaveError error;
            ::_exit(save(error) ? 0 : error.reason.value());
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
            return -1;
        return WEXITSTATUS(status);
    }

    int SaveAsUser(bool diskFillsHalfWay) const
    {
        return AsUser([diskFillsHalfWay](SaveError &error) {
            if (diskFillsHalfWay)
                SettingsFileCallsInUse().pwrite = HalfThenFull;
            return SaveSettings(NewSettings(), error);
        });
    }

    fs::path m_root;
    fs::path m_shared;
    fs::path m_config;
};

TEST_F(SettingsLinkFolderTest, TheFileIsWrittenWhereItIsAndStaysTheLinksFile)
{
    const std::set<std::string> sharedBefore = Entries(m_shared);
    struct stat before {};
    ASSERT_EQ(::stat(Target().c_str(), &before), 0);

    EXPECT_EQ(SaveAsUser(false), 0);
    EXPECT_EQ(ReadBytes(Target()), NEW_BYTES);
    EXPECT_TRUE(fs::is_symlink(Link()));
    struct stat after {};
    ASSERT_EQ(::stat(Target().c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, USER);
    EXPECT_EQ(after.st_mode & 07777, 0644u);
    EXPECT_EQ(Entries(m_shared), sharedBefore);
    EXPECT_EQ(Entries(m_config / "Selenar"), std::set<std::string>{"info.dat"});
}

TEST_F(SettingsLinkFolderTest, AWriteThatFailsHalfWayPutsTheOldBytesBack)
{
    EXPECT_EQ(SaveAsUser(true), ENOSPC);
    EXPECT_EQ(ReadBytes(Target()), OLD_BYTES);
    EXPECT_TRUE(fs::is_symlink(Link()));
    EXPECT_EQ(Entries(m_shared), std::set<std::string>{"info.dat"});
}

// Written where it is, a file of the user's own lines needs its old bytes in
// hand for the way back: one its owner may write but not read stays as it is,
// whether the lines come from a save of choices made, which reads the file
// first, or straight from the writer.
TEST_F(SettingsLinkFolderTest, ChoicesTheUserMayNotReadAreNotWritten)
{
    const std::string old = "# mine\nsky=0\n";
    const fs::path target = m_shared / "selenar.conf";
    std::ofstream(target, std::ios::binary) << old;
    ASSERT_EQ(::chown(target.c_str(), USER, GROUP), 0);
    fs::permissions(target, fs::perms(0200));
    const fs::path link = m_config / "Selenar" / "selenar.conf";
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), USER, GROUP), 0);
    const auto unchanged = [&] {
        fs::permissions(target, fs::perms(0600));
        std::ifstream in(target, std::ios::binary);
        const std::string now{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        fs::permissions(target, fs::perms(0200));
        return now == old;
    };

    EXPECT_EQ(AsUser([](SaveError &error) {
                  const bool saved =
                      SaveChoices({true, "Tokyo"}, {true, true}, [](std::string_view) { return true; }, error);
                  // The read's own words come with the refusal: others count as a save.
                  return saved || error.cause != "Permission denied";
              }),
              static_cast<int>(SettingsError::NotReadWhole));
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(AsUser([](SaveError &error) { return SaveChoicesFile(ChoicesFile::FromText("sky=1\n"), error); }),
              EACCES);
    EXPECT_TRUE(unchanged());
    EXPECT_EQ(Entries(m_shared), (std::set<std::string>{"info.dat", "selenar.conf"}));
}

} // namespace
