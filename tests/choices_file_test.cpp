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
    // Refuses empty values and any value starting with "91", so "91,0" and "91,1" count as places
    // that cannot be read while "Tokyo" or "Berlin" pass.
    return !value.empty() && !value.starts_with("91");
}

// Text must give back the input byte for byte, adding only a missing final line end. The end added
// is whichever of CRLF and LF ends more lines, with LF on a tie: "a\r\nb\nc\r\nd" has two CRLF and
// one LF, so it gets CRLF. A carriage return inside a line ends nothing, but one that ends the
// file becomes CRLF.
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
        {"a last line ends as the file's lines do", "sky=1\r\nplace=Tokyo", "sky=1\r\nplace=Tokyo\r\n"},
        {"mixed line ends: each its own, the last the most common", "a\r\nb\nc\r\nd",
         "a\r\nb\nc\r\nd\r\n"},
        {"as many of each: a line feed", "a\r\nb\nc", "a\r\nb\nc\n"},
        {"a carriage return alone ends no line", "a\rb\n", "a\rb\n"},
        {"one that ends the file is a line end cut short", "a\n\nb\r", "a\n\nb\r\n"},
        {"bytes that are not text", std::string("\xff\x00=\x01\n", 5), std::string("\xff\x00=\x01\n", 5)},
    };
    for (const Case &c : cases) {
        // SCOPED_TRACE puts the case's name into any failure message, so one loop can check every
        // case.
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
        {"Windows line ends", "sky=0\r\nsky=1\r\n", "sky", "1", 2},
        {"a city with Windows line ends", "place=Tokyo\r\n", "place", "Tokyo", 1},
        {"a carriage return not before a line feed is the value's", "place=a\rb\n", "place", "a\rb", 1},
        {"one that ends the file is not", "sky=0\r\nsky=1\r", "sky", "1", 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto entry = ChoicesFile::FromText(c.text).Value(c.key);
        // Checking presence first keeps the dereferences below to entries that exist.
        ASSERT_EQ(entry.has_value(), c.value.has_value());
        if (entry) {
            EXPECT_EQ(entry->value, *c.value);
            EXPECT_EQ(entry->line, c.line);
        }
    }
}

// WriteChoices edits only the keys flagged as made. A line that already says the value stays as
// written. A value it cannot read stays, with the new one added after it. Choosing the time zone's
// place, an empty optional, removes every place line, readable or not. Added lines take the file's
// usual line end, and changed lines keep their own.
TEST(ChoicesFileLines, WritingChoicesChangesOnlyTheLinesOfTheChoicesMade)
{
    struct Case
    {
        const char *name;
        const char *text;
        Choices choices;
        ChoicesMade made;
        const char *saved;
    };
    // As the cases show, the first flag of ChoicesMade stands for the sky and the second for the
    // place.
    const ChoicesMade both{true, true};
    const ChoicesMade sky{true, false};
    const ChoicesMade place{false, true};
    const Case cases[] = {
        {"a new file", "", {true, "52.52,13.40"}, both, "sky=1\nplace=52.52,13.40\n"},
        {"other lines kept in their places", "# Moon\nsky=0\nfont=big\nplace=Tokyo\n", {true, "Berlin"}, both,
         "# Moon\nsky=1\nfont=big\nplace=Berlin\n"},
        {"a line that says it already stays as written", "sky = 1\n", {true, std::nullopt}, sky, "sky = 1\n"},
        {"only the sky chosen: the place line stays", "sky=0\nplace=Tokyo\n", {true, "Berlin"}, sky,
         "sky=1\nplace=Tokyo\n"},
        {"only the place chosen: the sky line stays", "sky=0\nplace=Tokyo\n", {true, "Berlin"}, place,
         "sky=0\nplace=Berlin\n"},
        {"no choice made: nothing changes", "sky=0\n", {true, "Berlin"}, {}, "sky=0\n"},
        {"the time zone's place drops every place line", "place=Oslo\nsky=1\nplace=Tokyo\n", {true, std::nullopt},
         place, "sky=1\n"},
        {"a bad value stays, a good one is set after it", "sky=yes\n", {false, std::nullopt}, sky,
         "sky=yes\nsky=0\n"},
        {"a place it cannot read stays", "place=91,0\n", {false, "Tokyo"}, both, "place=91,0\nsky=0\nplace=Tokyo\n"},
        {"but goes when the time zone's place is chosen", "place=91,0\n# x\nplace=Oslo\nplace = 91,1\n",
         {false, std::nullopt}, place, "# x\n"},
        // Windows line ends: a changed line keeps its own, a new one takes the file's.
        {"a changed line keeps its carriage return", "# Moon\r\nsky=0\r\nplace=Tokyo\r\n", {true, "Berlin"}, both,
         "# Moon\r\nsky=1\r\nplace=Berlin\r\n"},
        {"a new line takes the file's line end", "# Moon\r\nplace=Tokyo\r\n", {true, std::nullopt}, sky,
         "# Moon\r\nplace=Tokyo\r\nsky=1\r\n"},
        {"and a line feed in a file of line feeds", "# Moon\n", {true, std::nullopt}, sky, "# Moon\nsky=1\n"},
        {"a last line without an end gets the file's", "# a\r\n# b", {true, std::nullopt}, sky,
         "# a\r\n# b\r\nsky=1\r\n"},
        {"the file's line end outlives the lines dropped", "place=Tokyo\r\n# a", {false, std::nullopt}, place,
         "# a\r\n"},
        {"each line keeps its own end", "sky=0\n# a\r\n# b\r\n", {true, std::nullopt}, sky,
         "sky=1\n# a\r\n# b\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChoicesFile file = ChoicesFile::FromText(c.text);
        // The predicate decides which existing place lines count as unreadable and must be kept.
        WriteChoices(file, c.choices, c.made, PlaceReadable);
        EXPECT_EQ(file.Text(), c.saved);
    }
}

// ReadChoices collects one message per bad value into problems, naming the path and the 1-based
// line. A bad value falls back to the default: the usual view for the sky, the time zone's place
// for the place. Control characters are escaped as \x and two hex digits, so a message cannot
// carry raw control bytes to the terminal.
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
        {"both set with Windows line ends", "sky=1\r\nplace=Tokyo\r\n", true, "Tokyo", {}},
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

// The fixture's folder holds selenar.conf, and the helpers turn strings into the fixture's Bytes
// and back.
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

// why starts as "old", so the test also proves that a successful load clears it rather than
// leaving stale text.
TEST_F(ChoicesFileTest, NoFileIsNoChoiceAndNoProblem)
{
    std::string why = "old";
    const std::optional<ChoicesFile> file = LoadChoicesFile(why);
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->Text(), "");
    EXPECT_EQ(why, "");
}

// The unknown zoom key and the comment survive, sky is changed in place, and place is added at the
// end because no place line existed.
TEST_F(ChoicesFileTest, LoadsAndSavesKeepingTheUsersLines)
{
    EmptyFolders();
    WriteText(Choices(), "# kept\nsky=0\nzoom=2\n");
    std::string why;
    std::optional<ChoicesFile> file = LoadChoicesFile(why);
    ASSERT_TRUE(file.has_value()) << why;
    WriteChoices(*file, {true, "Tokyo"}, {true, true}, PlaceReadable);
    SaveError error;
    ASSERT_TRUE(SaveChoicesFile(*file, error)) << SaveErrorLine(error);
    EXPECT_EQ(ReadText(Choices()), "# kept\nsky=1\nzoom=2\nplace=Tokyo\n");
    // The 18-byte file is another file, untouched.
    EXPECT_FALSE(fs::exists(File()));
}

// What stands at the file's place but cannot be read whole is never written
// back: a save of the choices made leaves it byte for byte, and says why.
TEST_F(ChoicesFileTest, WhatCannotBeReadIsSaidAndNotSavedOver)
{
    struct Case
    {
        const char *name;
        std::function<void(const fs::path &)> make;
        const char *why;
        // What a save of lines straight over it meets; none: not tried.
        std::optional<std::error_code> saveError;
    };
    // One byte over CHOICES_FILE_LIMIT, the smallest size that load must refuse.
    const std::string tooLong(CHOICES_FILE_LIMIT + 1, '#');
    // saveError records what a direct save meets: NotARegularFile for the FIFO and the link to
    // /dev/null, is_a_directory for the folder. The remaining cases are not tried that way.
    std::vector<Case> cases = {
        {"a FIFO", [](const fs::path &at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }, "not a regular file",
         SettingsError::NotARegularFile},
        {"a link to /dev/null", [](const fs::path &at) { fs::create_symlink("/dev/null", at); }, "not a regular file",
         SettingsError::NotARegularFile},
        {"a folder", [](const fs::path &at) { fs::create_directory(at); }, "not a regular file",
         std::make_error_code(std::errc::is_a_directory)},
        {"a megabyte", [this](const fs::path &at) { WriteText(at, std::string(1 << 20, 'x')); }, "longer than 64 KiB",
         std::nullopt},
        {"one byte too long", [&](const fs::path &at) { WriteText(at, tooLong); }, "longer than 64 KiB",
         std::nullopt},
        {"70 KB of comments and a choice",
         [this](const fs::path &at) { WriteText(at, std::string(70000, '#') + "\nsky=0\nplace=Tokyo\n"); },
         "longer than 64 KiB", std::nullopt},
        // The kernel's file of a process's memory reads as a regular file
        // whose first page is never mapped: a real read error.
        {"a read error", [](const fs::path &at) { fs::create_symlink("/proc/self/mem", at); },
         "Input/output error", std::nullopt},
    };
    // Root reads a file without read permission all the same.
    if (::geteuid() != 0)
        cases.push_back({"no read permission",
                         [this](const fs::path &at) {
                             WriteText(at, "sky=0\n");
                             fs::permissions(at, fs::perms(0200));
                         },
                         "Permission denied", std::nullopt});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EmptyFolders();
        c.make(Choices());
        // A snapshot of the whole tree, compared at the end, proves that nothing was created,
        // removed or renamed, not even a temporary file.
        const std::set<std::string> before = Tree(m_root);
        // symlink_status keeps the links to /dev/null and /proc/self/mem from being followed, so
        // only a real regular file has its bytes recorded for comparison.
        const std::optional<std::string> bytesBefore =
            fs::is_regular_file(fs::symlink_status(Choices())) ? std::optional(ReadText(Choices())) : std::nullopt;
        std::string why;
        EXPECT_FALSE(LoadChoicesFile(why).has_value());
        EXPECT_EQ(why, c.why);
        // The load's reason is turned into one message line naming the path.
        EXPECT_EQ(ChoicesReadProblemLine(why), "selenar: cannot read " + Choices().string() + ": " + c.why + "\n");

        // A save of the choices made reads the file again first, and leaves it.
        SaveError error;
        // SaveChoices loads the file again, fails with NotReadWhole, and passes the load's reason
        // on as the cause.
        EXPECT_FALSE(SaveChoices({true, "Tokyo"}, {true, true}, PlaceReadable, error));
        EXPECT_EQ(error.file, Choices().string());
        EXPECT_EQ(error.reason, std::error_code(SettingsError::NotReadWhole));
        EXPECT_EQ(error.cause, c.why);
        EXPECT_EQ(SaveErrorLine(error), "selenar: cannot save the settings to " + Choices().string()
                                            + ": the file could not be read whole, and is left as it is ("
                                            + c.why + ")\n");
        // A save of lines straight over it would lose what stands there: it fails too.
        if (c.saveError) {
            EXPECT_FALSE(SaveChoicesFile(ChoicesFile::FromText("sky=1\n"), error));
            EXPECT_EQ(error.reason, *c.saveError);
        }
        EXPECT_EQ(Tree(m_root), before);
        if (bytesBefore) {
            EXPECT_EQ(ReadText(Choices()), *bytesBefore);
        }
    }
}

// A save is an edit of the file as it stands when the window closes: what
// the user added by hand, or a second window stored, since the first one
// read the file stays, and only the choices this session made are written.
TEST_F(ChoicesFileTest, ASaveEditsTheFileAsItIsNowAndWritesOnlyTheChoicesMade)
{
    struct Case
    {
        const char *name;
        // An empty optional stands for the file being removed between the start and the save.
        std::optional<std::string> now; // the file when the save reads it again; none: removed meanwhile
        struct Choices choices;
        ChoicesMade made;
        std::string saved;
    };
    const Case cases[] = {
        {"a comment and a key added by hand", "# by hand\nsky=0\nzoom=3\n", {true, std::nullopt}, {true, false},
         "# by hand\nsky=1\nzoom=3\n"},
        {"a place a second window stored, when only the sky was chosen", "sky=0\nplace=Tokyo\n",
         {true, std::nullopt}, {true, false}, "sky=1\nplace=Tokyo\n"},
        {"the sky a second window stored, when only the place was chosen", "sky=1\n", {false, std::optional<std::string>("Oslo")},
         {false, true}, "sky=1\nplace=Oslo\n"},
        {"a place chosen goes over a second window's", "place=Tokyo\n# x\n", {false, std::optional<std::string>("Oslo")}, {false, true},
         "place=Oslo\n# x\n"},
        {"the file removed meanwhile", std::nullopt, {true, std::nullopt}, {true, false}, "sky=1\n"},
        {"Windows line ends written meanwhile", "# by hand\r\nplace=Tokyo\r\n", {true, std::nullopt},
         {true, false}, "# by hand\r\nplace=Tokyo\r\nsky=1\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EmptyFolders();
        // What the window read as it started.
        WriteText(Choices(), "sky=0\n");
        std::string why;
        ASSERT_TRUE(LoadChoicesFile(why).has_value()) << why;
        // The file is rewritten or removed after the load, as another editor or window would do,
        // so the save must work from this newer state.
        if (c.now)
            WriteText(Choices(), *c.now);
        else
            fs::remove(Choices());
        SaveError error;
        // Success is required; the saved text is the file as it is now, with only the chosen keys
        // edited.
        ASSERT_TRUE(SaveChoices(c.choices, c.made, PlaceReadable, error)) << SaveErrorLine(error);
        EXPECT_EQ(ReadText(Choices()), c.saved);
    }
}

TEST_F(ChoicesFileTest, AFileTooLongToKeepIsNotWritten)
{
    EmptyFolders();
    WriteText(Choices(), "sky=0\n");
    SaveError error;
    // A text of exactly CHOICES_FILE_LIMIT bytes with no final line end gains one from Text, which
    // makes it LIMIT+1 bytes, a length load refuses. So it is not written, and the old file stays.
    EXPECT_FALSE(SaveChoicesFile(ChoicesFile::FromText(std::string(CHOICES_FILE_LIMIT, '#')), error));
    EXPECT_EQ(error.reason, std::error_code(SettingsError::TooLongToKeep));
    EXPECT_EQ(ReadText(Choices()), "sky=0\n");
}

TEST_F(ChoicesFileTest, BinaryAndEmptyFilesLoadWithoutChoices)
{
    // A fixed seed gives the same 200 files on every run: lengths from 0 to 299 bytes, each byte
    // from 0 to 255.
    std::minstd_rand random(20261217);
    for (int i = 0; i < 200; ++i) {
        std::string text(random() % 300, '\0');
        for (char &c : text)
            c = static_cast<char>(random() % 256);
        EmptyFolders();
        WriteText(Choices(), text);
        std::string why;
        const std::optional<ChoicesFile> file = LoadChoicesFile(why);
        ASSERT_TRUE(file.has_value()) << why;
        // Kept byte for byte, with a line end added at most.
        const std::string saved = file->Text();
        EXPECT_TRUE(saved == text || saved == text + "\n" || saved == text + "\r\n") << i;
        std::vector<std::string> problems;
        const struct Choices choices = ReadChoices(*file, Choices().string(), problems);
        // At most two problem lines may come back, and each must hold exactly one line feed, so
        // line ends among random bytes never split or join messages.
        EXPECT_LE(problems.size(), 2U);
        for (const std::string &line : problems)
            EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
        (void)choices;
    }
}

// A save through a symbolic link writes the file the link leads to and leaves the link itself a
// link.
TEST_F(ChoicesFileTest, ALinkStaysALinkAndItsTargetIsSaved)
{
    // EmptyFolders returns a second folder, which here holds the link's target outside the
    // settings folder.
    const fs::path elsewhere = EmptyFolders();
    WriteText(elsewhere / "mine.conf", "# dotfiles\n");
    fs::create_symlink(elsewhere / "mine.conf", Choices());
    SaveError error;
    ASSERT_TRUE(SaveChoicesFile(ChoicesFile::FromText("# dotfiles\nsky=1\n"), error)) << SaveErrorLine(error);
    EXPECT_TRUE(fs::is_symlink(Choices()));
    EXPECT_EQ(ReadText(elsewhere / "mine.conf"), "# dotfiles\nsky=1\n");
}

} // namespace
