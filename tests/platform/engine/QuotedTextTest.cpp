/*
 * Runs sample strings through QuotedText and compares the one-line form that comes back. Single
 * adds quotes and escapes the single quote and the backslash; Escaped adds no quotes and leaves
 * those two characters alone. The table feeds both, and Double gets two checks of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/QuotedText.h"

using namespace pv;

TEST(QuotedText, EscapesWhatWouldBreakTheLineOrReachTheTerminal) {
    using namespace std::string_literals;
    struct Case {
        // A std::string and not a const char*, so that the row with a NUL inside keeps the text
        // after it.
        std::string text;
        const char* single;
        const char* escaped;
    };
    const Case cases[] = {
        {"Player", "'Player'", "Player"},
        {"two\nlines\r\n", R"('two\nlines\r\n')", R"(two\nlines\r\n)"},
        {"tab\there", R"('tab\there')", R"(tab\there)"},
        {"\x1b[31mred\x1b[0m", R"('\x1b[31mred\x1b[0m')", R"(\x1b[31mred\x1b[0m)"},
        {"cut\0short"s, R"('cut\x00short')", R"(cut\x00short)"},
        {"del\x7f", R"('del\x7f')", R"(del\x7f)"},
        {"it's a \\ b", R"('it\'s a \\ b')", R"(it's a \ b)"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae", "'caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae'",
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xae"}, // UTF-8 stays as it is
        {"c1\xc2\x9b"
         "2J",
         R"('c1\u009b2J')", R"(c1\u009b2J)"},                     // U+009B, the one-byte CSI
        {"bad\x9b\xff", R"('bad\x9b\xff')", R"(bad\x9b\xff)"},    // bytes that are not UTF-8
        {"cut\xe2\x82", R"('cut\xe2\x82')", R"(cut\xe2\x82)"},    // a sequence cut short
        {"over\xc0\xaf", R"('over\xc0\xaf')", R"(over\xc0\xaf)"}, // an overlong '/'
        {"surrogate\xed\xa0\x80", R"('surrogate\xed\xa0\x80')", R"(surrogate\xed\xa0\x80)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuotedText::Single(c.text), c.single);
        EXPECT_EQ(QuotedText::Escaped(c.text), c.escaped);
        // Escaped leaves backslashes alone, so its own output passes through unchanged: a newline
        // turned into \n does not become \\n the second time.
        EXPECT_EQ(QuotedText::Escaped(QuotedText::Escaped(c.text)), c.escaped) << "escaped twice";
    }
    EXPECT_EQ(QuotedText::Double("say \"hi\"\n"), R"("say \"hi\"\n")");
    // Double escapes its own quote mark but leaves a single quote as it is.
    EXPECT_EQ(QuotedText::Double("it's"), R"("it's")");
}
