// SPDX-License-Identifier: MIT
// Users' text as error lines repeat it, for any bytes: one line, nothing a
// terminal obeys, short, and the same as given where it is plain.

#include "quoting/quoted_argument.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

TEST(QuotedArgument, PlainTextIsQuotedAsItIs)
{
    struct Row
    {
        std::string text;
        std::string quoted;
    };
    const Row rows[] = {
        {"", "\"\""},
        {"2026-12-15", "\"2026-12-15\""},
        {"Mond\xc3\xa4 \xe6\x9c\x88", "\"Mond\xc3\xa4 \xe6\x9c\x88\""},
        {"a\"b\\c", "\"a\\\"b\\\\c\""},
        {std::string("nul\0byte", 8), "\"nul\\x00byte\""},
        {"\xf0\x9f\x8c\x95", "\"\xf0\x9f\x8c\x95\""},               // a four-byte character
        {"\xf4\x90\x80\x80", "\"\\xf4\\x90\\x80\\x80\""},           // past Unicode
        {"\xc0\xaf", "\"\\xc0\\xaf\""},                             // an overlong '/'
        {"\xe2\x80\xa9", "\"\\u2029\""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.quoted);
        EXPECT_EQ(QuotedArgument(row.text), row.quoted);
    }
}

TEST(QuotedArgument, AnyBytesGiveOneShortLineWithoutControls)
{
    std::minstd_rand random(20261215);
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 120, '\0');
        for (char &c : text)
            c = static_cast<char>(random() % 256);
        const std::string quoted = QuotedArgument(text);
        ASSERT_GE(quoted.size(), 2U);
        EXPECT_EQ(quoted.front(), '"');
        EXPECT_EQ(quoted.back(), '"');
        // At most 40 characters of at most six bytes each ("\u009b"), the quotes and the ellipsis.
        EXPECT_LE(quoted.size(), QUOTED_ARGUMENT_CHARACTERS * 6 + 2 + 3);
        for (std::size_t at = 0; at < quoted.size(); ++at) {
            const auto byte = static_cast<unsigned char>(quoted[at]);
            ASSERT_TRUE(byte >= 0x20 && byte != 0x7f) << "byte " << int(byte) << " at " << at;
            // A C1 control written as UTF-8 (0xc2 0x80..0x9f) would reach the terminal too.
            if (byte == 0xc2 && at + 1 < quoted.size()) {
                ASSERT_GT(static_cast<unsigned char>(quoted[at + 1]), 0x9f) << "C1 at " << at;
            }
        }
    }
}

} // namespace
