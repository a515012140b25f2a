// SPDX-License-Identifier: MIT
// selenar.conf: its lines kept as the user wrote them, the choices read from
// them, and files that cannot be used.
#include "settings/choices_file.h"

#include "settings_fixture.h"

namespace
{

// A stand-in for the place's own parser: a place with a latitude of 91 is none.
bool PlaceReadable(std::string_view value)
{
    return !value.empty() && !value.starts_with("91");
}

TEST(ChoicesFileLines, TextComesBackAsItWasWrittenWithAFinalLineEnd)
{
    struct Case
    {
        const char *name;
        std::string text;
        std::string saved;
    };
    const Case cases[] = {
        {"empty", "", ""},
        {"comments and unknown keys", "# mine\nsky=1\ncolour = blue\n\n", "# mine\nsky=1\ncolour = blue\n\n"},
        {"no final line end", "sky=0", "sky=0\n"},
        {"carriage returns stay", "sky=1\r\nplace=Tokyo\r\n", "sky=1\r\nplace=Tokyo\r\n"},
        {"bytes that are not text", std::string("\xff\x00=\x01\n", 5), std::string("\xff\x00=\x01\n", 5)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChoicesFile::FromText(c.text).Text(), c.saved);
    }
}

TEST(ChoicesFileLines, TheLastLineOfAKeyHoldsItsValue)
{
    struct Case
    {
        const char *name;
        const char *text;
        const char *key;
        std::optional<std::string> value;
        int line;
    };
    const Case cases[] = {
        {"plain", "sky=1\n", "sky", "1", 1},
        {"spaces around key and value", "  sky =  0 \t\n", "sky", "0", 1},
        {"the last one wins", "sky=1\n# sky=0\nsky=0\n", "sky", "0", 3},
        {"a commented line is no value", "# sky=1\n", "sky", std::nullopt, 0},
        {"an equals sign in the value", "place=a=b\n", "place", "a=b", 1},
        {"a line without equals sign", "sky\n", "sky", std::nullopt, 0},
        {"another key's prefix", "skyline=1\n", "sky", std::nullopt, 0},
        {"an empty value", "place=\n", "place", "", 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = ChoicesFile::FromText(c.text).Value(c.key);
        ASSERT_EQ(entry.has_value(), c.value.has_value());
        if (entry) {
            EXPECT_EQ(entry->value, *c.value);
            EXPECT_EQ(entry->line, c.line);
        }
    }
}

TEST(ChoicesFileLines, WritingChoicesChangesOnlyTheirLines)
{
    struct Case
    {
        const char *name;
        const char *text;
        Choices choices;
        const char *saved;
    };
    const Case cases[] = {
        {"a new file", "", {true, "52.52,13.40"}, "sky=1\nplace=52.52,13.40\n"},
        {"other lines kept in their places", "# Moon\nsky=0\nfont=big\nplace=Tokyo\n", {true, "Berlin"},
         "# Moon\nsky=1\nfont=big\nplace=Berlin\n"},
        {"a line that says it already stays as written", "sky = 1\n", {true, std::nullopt}, "sky = 1\n"},
        {"the time zone's place drops every place line", "place=Oslo\nsky=1\nplace=Tokyo\n", {true, std::nullopt},
         "sky=1\n"},
        {"a bad value stays, a good one is set after it", "sky=yes\n", {false, std::nullopt}, "sky=yes\nsky=0\n"},
        {"a place it cannot read stays", "place=91,0\n", {false, "Tokyo"}, "place=91,0\nsky=0\nplace=Tokyo\n"},
        {"and stays when the time zone's place is chosen", "place=91,0\n", {false, std::nullopt},
         "place=91,0\nsky=0\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChoicesFile file = ChoicesFile::FromText(c.text);
        WriteChoices(file, c.choices, PlaceReadable);
        EXPECT_EQ(file.Text(), c.saved);
    }
}

TEST(ChoicesFileLines, ValuesThatCannotBeReadAreSaidWithTheirLine)
{
    struct Case
    {
        const char *name;
        const char *text;
        bool sky;
        std::optional<std::string> place;
        std::vector<std::string> problems;
    };
    const std::string path = "/home/u/.config/Selenar/selenar.conf";
    const Case cases[] = {
        {"nothing set", "# nothing\n", false, std::nullopt, {}},
        {"both set", "sky=1\nplace=-33.87 151.21\n", true, "-33.87 151.21", {}},
        {"sky neither 0 nor 1", "\nsky=on\n", false, std::nullopt,
         {"selenar: " + path + ":2: sky is \"on\", not 0 or 1; the view stays the usual one\n"}},
        {"an empty place", "place=  \n", false, std::nullopt,
         {"selenar: " + path + ":1: place is empty; the time zone's place is used\n"}},
        {"a control character is escaped", "sky=\x1b[2J\n", false, std::nullopt,
         {"selenar: " + path + ":1: sky is \"\\x1b[2J\", not 0 or 1; the view stays the usual one\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> problems;
        const Choices choices = ReadChoices(ChoicesFile::FromText(c.text), path, problems);
        EXPECT_EQ(choices.sky, c.sky);
        EXPECT_EQ(choices.place, c.place);
        EXPECT_EQ(problems, c.problems);
    }
}

class ChoicesFileTest : public SettingsFileTest
{
protected:
    fs::path Choices() const { return Folder() / "selenar.conf"; }

    void WriteText(const fs::path &path, const std::string &text) const
    {
        WriteBytes(path, Bytes(text.begin(), text.end()));
    }

    std::string ReadText(const fs::path &path) const
    {
        const Bytes bytes = ReadBytes(path);
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(ChoicesFileTest, NoFileIsNoChoiceAndNoProblem)
{
    ChoicesFile file = ChoicesFile::FromText("sky=1\n");
    std::string problem = "old";
    EXPECT_TRUE(LoadChoicesFile(file, problem));
    EXPECT_EQ(file.Text(), "");
    EXPECT_EQ(problem, "");
}

TEST_F(ChoicesFileTest, LoadsAndSavesKeepingTheUsersLines)
{
    EmptyFolders();
    WriteText(Choices(), "# kept\nsky=0\nzoom=2\n");
    ChoicesFile file;
    std::string problem;
    ASSERT_TRUE(LoadChoicesFile(file, problem)) << problem;
    WriteChoices(file, {true, "Tokyo"}, PlaceReadable);
    SaveError error;
    ASSERT_TRUE(SaveChoicesFile(file, error)) << SaveErrorLine(error);
    EXPECT_EQ(ReadText(Choices()), "# kept\nsky=1\nzoom=2\nplace=Tokyo\n");
    // The 18-byte file is another file, untouched.
    EXPECT_FALSE(fs::exists(File()));
}

TEST_F(ChoicesFileTest, WhatCannotBeReadIsSaidAndNotSavedOver)
{
    struct Case
    {
        const char *name;
        std::function<void(const fs::path &, const fs::path &elsewhere)> make;
        const char *why;
        std::error_code saveError;
    };
    const std::string tooLong(CHOICES_FILE_LIMIT + 1, '#');
    const Case cases[] = {
        {"a FIFO", [](const fs::path &at, const fs::path &) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); },
         "not a regular file", SettingsError::NotARegularFile},
        {"a link to /dev/null", [](const fs::path &at, const fs::path &) { fs::create_symlink("/dev/null", at); },
         "not a regular file", SettingsError::NotARegularFile},
        {"a folder", [](const fs::path &at, const fs::path &) { fs::create_directory(at); }, "not a regular file",
         std::make_error_code(std::errc::is_a_directory)},
        {"a megabyte", [this](const fs::path &at, const fs::path &) { WriteText(at, std::string(1 << 20, 'x')); },
         "longer than 64 KiB", SettingsError::TooLongToKeep},
        {"one byte too long", [&](const fs::path &at, const fs::path &) { WriteText(at, tooLong); },
         "longer than 64 KiB", SettingsError::TooLongToKeep},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path elsewhere = EmptyFolders();
        c.make(Choices(), elsewhere);
        const std::set<std::string> before = Tree(m_root);
        ChoicesFile file = ChoicesFile::FromText("sky=1\n");
        std::string problem;
        EXPECT_FALSE(LoadChoicesFile(file, problem));
        EXPECT_EQ(file.Text(), "");
        EXPECT_EQ(problem, "selenar: cannot read " + Choices().string() + ": " + c.why + "\n");

        // A save of what was read would lose what stands there: it fails and leaves it.
        if (c.saveError != std::error_code(SettingsError::TooLongToKeep)) {
            SaveError error;
            EXPECT_FALSE(SaveChoicesFile(ChoicesFile::FromText("sky=1\n"), error));
            EXPECT_EQ(error.reason, c.saveError);
        }
        EXPECT_EQ(Tree(m_root), before);
    }
}

TEST_F(ChoicesFileTest, AFileTooLongToKeepIsNotWritten)
{
    EmptyFolders();
    WriteText(Choices(), "sky=0\n");
    SaveError error;
    EXPECT_FALSE(SaveChoicesFile(ChoicesFile::FromText(std::string(CHOICES_FILE_LIMIT, '#')), error));
    EXPECT_EQ(error.reason, std::error_code(SettingsError::TooLongToKeep));
    EXPECT_EQ(ReadText(Choices()), "sky=0\n");
}

TEST_F(ChoicesFileTest, BinaryAndEmptyFilesLoadWithoutChoices)
{
    std::minstd_rand random(20261217);
    for (int i = 0; i < 200; ++i) {
        std::string text(random() % 300, '\0');
        for (char &c : text)
            c = static_cast<char>(random() % 256);
        EmptyFolders();
        WriteText(Choices(), text);
        ChoicesFile file;
        std::string problem;
        ASSERT_TRUE(LoadChoicesFile(file, problem)) << problem;
        // Kept byte for byte, with a line end added at most.
        const std::string saved = file.Text();
        EXPECT_TRUE(saved == text || saved == text + "\n") << i;
        std::vector<std::string> problems;
        const struct Choices choices = ReadChoices(file, Choices().string(), problems);
        EXPECT_LE(problems.size(), 2U);
        for (const std::string &line : problems)
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        (void)choices;
    }
}

TEST_F(ChoicesFileTest, ALinkStaysALinkAndItsTargetIsSaved)
{
    const fs::path elsewhere = EmptyFolders();
    WriteText(elsewhere / "mine.conf", "# dotfiles\n");
    fs::create_symlink(elsewhere / "mine.conf", Choices());
    SaveError error;
    ASSERT_TRUE(SaveChoicesFile(ChoicesFile::FromText("# dotfiles\nsky=1\n"), error)) << SaveErrorLine(error);
    EXPECT_TRUE(fs::is_symlink(Choices()));
    EXPECT_EQ(ReadText(elsewhere / "mine.conf"), "# dotfiles\nsky=1\n");
}

} // namespace
