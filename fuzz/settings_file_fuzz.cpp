// SPDX-License-Identifier: MIT
// Any bytes as the settings file: loading takes what it can, saving writes a
// complete file, and that file loads back as the record that was saved.

#include "fuzz_support.h"

#include "settings/settings_file.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::filesystem::path &ConfigFolder()
{
    static std::filesystem::path folder;
    return folder;
}

void RemoveConfigFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(ConfigFolder(), ignored);
}

bool SameRecord(const AppSettings &a, const AppSettings &b)
{
    return a.nVersion == b.nVersion && a.nLeft == b.nLeft && a.nTop == b.nTop &&
           a.nDateFormat == b.nDateFormat && a.bNorthern == b.bNorthern && a.bFullView == b.bFullView;
}

} // namespace

// Every run gets a configuration folder of its own, so that no user's settings
// are touched and parallel fuzzers do not meet.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "selenar-fuzz.XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::exit(1);
    }
    ConfigFolder() = pattern;
    std::atexit(RemoveConfigFolder);
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    std::filesystem::create_directories(ConfigFolder() / "Selenar");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::optional<std::string> path = AppDataPath(SETTINGS_FILE_SUFFIX);
    FUZZ_REQUIRE(path.has_value());
    {
        std::ofstream file(*path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
        FUZZ_REQUIRE(file.good());
    }

    AppSettings loaded;
    const bool complete = LoadSettings(loaded);
    FUZZ_REQUIRE(!complete || size >= SETTINGS_FILE_SIZE);
    FUZZ_REQUIRE(SaveSettings(loaded));

    std::ifstream saved(*path, std::ios::binary);
    const std::vector<char> bytes{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    FUZZ_REQUIRE(bytes.size() == SETTINGS_FILE_SIZE);

    AppSettings reloaded;
    reloaded.nLeft = ~loaded.nLeft; // a field the load must overwrite
    FUZZ_REQUIRE(LoadSettings(reloaded));
    FUZZ_REQUIRE(SameRecord(loaded, reloaded));
    return 0;
}
