// SPDX-License-Identifier: MIT
// The settings file's contents: byte-exact fixtures, files of the wrong length
// or with odd flag bytes, and random files of any length.

#include "settings_fixture.h"

namespace
{

// --- The two example files ---------------------------------------------------

struct ExampleCase
{
    // Refers to the fixture's example constants instead of copying them, so each row pairs a
    // file's exact bytes with the values they stand for.
    const char *name;
    const Bytes &bytes;
    const AppSettings &values;
};

const ExampleCase EXAMPLES[] = {
    {"window at 100,200, northern", FIRST_EXAMPLE_BYTES, FIRST_EXAMPLE},
    {"window at -8,0, format 2, southern", SECOND_EXAMPLE_BYTES, SECOND_EXAMPLE},
};

// Each load starts from SENTINEL, so a field the load left untouched would show up as a sentinel
// value in the comparison.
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

// The folder exists before the first save, and each save overwrites the same info.dat.
TEST_F(SettingsFileTest, ExampleValuesSaveToExactlyTheirBytes)
{
    fs::create_directory(Folder());
    for (const ExampleCase &example : EXAMPLES) {
        SCOPED_TRACE(example.name);
        EXPECT_TRUE(SaveSettings(example.values));
        EXPECT_EQ(ReadBytes(File()), example.bytes);
        // After each save, info.dat is the only entry in the folder, so nothing else is left
        // beside it.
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

// The two flag bytes sit right after the three 4-byte fields, at offsets 12 and 13, so the input
// must hold at least 14 bytes.
Bytes WithFlagBytes(Bytes bytes, unsigned char northern, unsigned char fullView)
{
    bytes[12] = northern;
    bytes[13] = fullView;
    return bytes;
}

// Fields are read in file order, and a load counts only when all 18 bytes are there; a shorter
// file still sets each field it holds whole and leaves the rest as they were.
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
             // Keeps left 100 and top 200, then adds format 9, two zero flags and stamp 300, for 4
             // + 4 + 4 + 1 + 1 + 4 = 18 bytes.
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
    // Edges are clamped to -32768..32767, and a format outside 0..9 becomes 5; 6 and 9 stay as
    // they are.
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
        // Both flags are true, and the stamp is 0x5F + 0x01 * 256 = 351, which is why every
        // expected row ends in true, true, 351.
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
    // An 8-byte file holds only the two edges: they are clamped, while the sentinel's out-of-range
    // format 33 stays, because only the fields that were read are brought into range.
    Bytes bytes;
    AppendLittleEndian(bytes, INT32_MIN);
    AppendLittleEndian(bytes, INT32_MAX);
    WriteSettingsFile(bytes);
    AppSettings settings = SENTINEL;
    EXPECT_FALSE(LoadSettings(settings));
    EXPECT_EQ(Fields(settings), Fields(MakeSettings(-32768, 32767, 33, false, false, -7)));
}

// Starts from a default-constructed record, not the sentinel, to show what a failed load followed
// by the defaults gives.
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
    // The stored format 3 is read, yet the defaults applied after a failed load put 5 in its
    // place, while the edges and the false hemisphere stay.
    EXPECT_EQ(settings.nDateFormat, 3);
    ApplyDefaultSettings(settings);
    EXPECT_EQ(Fields(settings), Fields(MakeSettings(100, 200, 5, false, true, 351)));
}

// Flag bytes 7 and 0xFF load as true and save as 1, and the two trailing bytes are dropped, so the
// file shrinks from 20 to 18 bytes.
TEST_F(SettingsFileTest, OddFileIsWrittenBackAsExactlyEighteenCleanBytes)
{
    WriteSettingsFile(WithTrailer(WithFlagBytes(SECOND_EXAMPLE_BYTES, 7, 0xFF)));
    AppSettings settings;
    ASSERT_TRUE(LoadSettings(settings));
    ASSERT_TRUE(SaveSettings(settings));
    EXPECT_EQ(ReadBytes(File()), WithFlagBytes(SECOND_EXAMPLE_BYTES, 1, 1));
}

// --- Random files --------------------------------------------------------------------

constexpr std::uint32_t RANDOM_SEED = 20020113;
// A fixed seed makes every run draw the same files, so a failing file number can be reproduced.
constexpr int RANDOM_FILES = 3000;
constexpr std::size_t LONGEST_RANDOM_FILE = 40;

TEST_F(SettingsFileTest, RandomFilesLoadInFileOrderUpToTheFirstIncompleteField)
{
    std::mt19937 random(RANDOM_SEED);
    // Lengths 0 through 40 cover every cut-off point of the 18-byte layout and files longer than
    // it.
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
        // A random start, not the sentinel, so a field the load left alone can't match by chance.
        const AppSettings start = MakeSettings(any(random), any(random), any(random), coin(random),
                                               coin(random), any(random));

        AppSettings expected = start;
        const std::size_t n = bytes.size();
        // Each field counts only when all its bytes are present: 4, 8 and 12 bytes for the ints,
        // 13 and 14 for the flags, 18 for the stamp.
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
    // Checks that all 41 lengths were actually drawn, so no cut-off point went untested.
    EXPECT_EQ(lengthsSeen.size(), LONGEST_RANDOM_FILE + 1);
}

TEST_F(SettingsFileTest, RandomRecordsSaveAsTheirBytesAndLoadBackInRange)
{
    std::mt19937 random(RANDOM_SEED);
    std::uniform_int_distribution<std::int32_t> any;
    // Both ranges reach past their limits, ±32768 for edges and 0..9 for formats, so some records
    // are clamped on load and some come back unchanged.
    std::uniform_int_distribution<std::int32_t> edge(-40000, 40000);
    std::uniform_int_distribution<std::int32_t> format(-3, 12);
    std::bernoulli_distribution coin;
    fs::create_directory(Folder());

    // Two fixed records at the int32 extremes go through the same checks as the random ones.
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
        // The file holds the record exactly as given; only the load brings the values into range.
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
