// SPDX-License-Identifier: MIT
// What the settings file's tests share: the example records and their bytes,
// byte helpers written independently of the library, and a fixture that gives
// each test a settings folder of its own.
#pragma once

#include "saved_variable.h"
#include "settings/file_calls.h"
#include "settings/settings_file.h"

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

using Bytes = std::vector<unsigned char>;

// Window at 100, 200, format 5, northern hemisphere, full view, stamp 351.
inline const Bytes FIRST_EXAMPLE_BYTES = {0x64, 0x00, 0x00, 0x00, 0xC8, 0x00, 0x00, 0x00, 0x05,
                                          0x00, 0x00, 0x00, 0x01, 0x01, 0x5F, 0x01, 0x00, 0x00};
// Window at -8, 0, format 2, southern hemisphere, full view, stamp 351.
inline const Bytes SECOND_EXAMPLE_BYTES = {0xF8, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00, 0x02,
                                           0x00, 0x00, 0x00, 0x00, 0x01, 0x5F, 0x01, 0x00, 0x00};
// A new record that was never loaded, saved as it is.
inline const Bytes NEW_RECORD_BYTES = {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x05,
                                       0x00, 0x00, 0x00, 0x01, 0x01, 0x5F, 0x01, 0x00, 0x00};

inline AppSettings MakeSettings(std::int32_t left, std::int32_t top, std::int32_t dateFormat, bool northern,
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

inline const AppSettings FIRST_EXAMPLE = MakeSettings(100, 200, 5, true, true, 351);
inline const AppSettings SECOND_EXAMPLE = MakeSettings(-8, 0, 2, false, true, 351);

// Values no file of the fixtures holds, so that every field a load stores shows.
inline const AppSettings SENTINEL = MakeSettings(1111, 2222, 33, false, false, -7);

// In the record's declaration order; gtest prints tuples field by field.
inline auto Fields(const AppSettings &s)
{
    return std::make_tuple(s.nVersion, s.nLeft, s.nTop, s.nDateFormat, s.bNorthern, s.bFullView);
}

// Little-endian decoding by plain arithmetic, independent of how the library does it.
inline std::int32_t LittleEndianInt32(const Bytes &bytes, std::size_t offset)
{
    std::int64_t value = 0;
    for (std::size_t i = 4; i-- > 0;)
        value = value * 256 + bytes[offset + i];
    if (value >= 0x80000000LL)
        value -= 0x100000000LL;
    return static_cast<std::int32_t>(value);
}

inline void AppendLittleEndian(Bytes &bytes, std::int32_t value)
{
    std::int64_t bits = value < 0 ? value + 0x100000000LL : value;
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<unsigned char>(bits % 256));
        bits /= 256;
    }
}

// A stored value as a load gives it back, by the window's ranges written out:
// edges X11 can hold, the indexes of the ten format commands, else the default.
inline std::int32_t EdgeAsLoaded(std::int32_t edge)
{
    return std::clamp(edge, -32768, 32767);
}

inline std::int32_t FormatAsLoaded(std::int32_t index)
{
    return index >= 0 && index <= 9 ? index : 5;
}

inline Bytes ExpectedBytes(const AppSettings &s)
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

inline Bytes Prefix(const Bytes &bytes, std::size_t size)
{
    return Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
}

inline Bytes WithTrailer(Bytes bytes)
{
    bytes.push_back(0xAA);
    bytes.push_back(0xBB);
    return bytes;
}

inline void WriteBytes(const fs::path &path, const Bytes &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << path;
}

inline Bytes ReadBytes(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned Mode(const fs::path &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

inline ino_t Inode(const fs::path &path)
{
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_ino;
}

inline std::set<std::string> Entries(const fs::path &folder)
{
    std::set<std::string> names;
    for (const auto &entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Every path below a folder, to show that an operation created nothing.
inline std::set<std::string> Tree(const fs::path &folder)
{
    std::set<std::string> paths;
    for (const auto &entry : fs::recursive_directory_iterator(folder))
        paths.insert(fs::relative(entry.path(), folder).string());
    return paths;
}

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
