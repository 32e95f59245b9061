/*
 * Tests how one script line is cut into arguments. Each argument keeps its text, a typed value
 * (bool, int, float or string) and whether it was quoted, and the commands build on these types.
 * Lines with broken quoting or numbers out of range raise a ScenarioError that marks the script as
 * unusable.
 */
#include <gtest/gtest.h>

#include "app/scenario/ScenarioError.h"
#include "app/scenario/ScenarioLexer.h"

using namespace pv;
using namespace pv::app;

TEST(ScenarioLexer, SplitsWordsAndTypesThem) {
    const auto args = ScenarioLexer::Split("send Player ApplyDamage 500   # the boss hits");
    ASSERT_EQ(args.size(), 4u);
    EXPECT_EQ(args[0].text, "send");
    EXPECT_EQ(args[2].text, "ApplyDamage");
    EXPECT_EQ(std::get<int>(args[3].value), 500);
}

TEST(ScenarioLexer, TypesEachKindOfWord) {
    struct Case {
        const char* word;
        Value value;
    };
    // The whole word must fit a type, otherwise it stays text: "12abc", "1.2.3" and "e5" are
    // strings, and so is "True", since only lower case makes a bool. Digits with an optional sign
    // give an int; a dot or an exponent gives a float, even for "2.".
    const Case cases[] = {
        {"true", true},
        {"false", false},
        {"42", 42},
        {"-7", -7},
        {"+3", 3},
        {"1.5", 1.5f},
        {"-0.25", -0.25f},
        {".5", 0.5f},
        {"2.", 2.0f},
        {"1e-3", 1e-3f},
        {"True", std::string("True")},
        {"1.2.3", std::string("1.2.3")},
        {"12abc", std::string("12abc")},
        {"-", std::string("-")},
        {"e5", std::string("e5")},
        {"%GameManager_KX7.native[0]", std::string("%GameManager_KX7.native[0]")},
    };
    for (const Case& c : cases) {
        const auto args = ScenarioLexer::Split(c.word);
        ASSERT_EQ(args.size(), 1u) << c.word;
        EXPECT_EQ(args[0].value, c.value) << c.word;
        EXPECT_EQ(args[0].text, c.word);
    }
}

TEST(ScenarioLexer, QuotesHoldSpacesAndEscapesAndAreAlwaysText) {
    // In a raw string the backslashes reach the lexer as a script author would type them, so the
    // lexer and not C++ turns \n into a line break. The eight arguments are two bare words and six
    // quoted ones; the empty quotes at the end still count as an argument.
    const auto args = ScenarioLexer::Split(
        R"(expect log " \nYou Completed the mission" "say \"hi\"" "a\\b" "12" "#not a comment" "")");
    ASSERT_EQ(args.size(), 8u);
    EXPECT_EQ(args[2].text, " \nYou Completed the mission");
    EXPECT_EQ(args[3].text, "say \"hi\"");
    EXPECT_EQ(args[4].text, "a\\b");
    // Quotes switch the typing off: a bare 12 would be an int, here it stays the text "12".
    EXPECT_EQ(args[5].value, Value(std::string("12")));
    EXPECT_TRUE(args[5].quoted);
    EXPECT_EQ(args[6].text, "#not a comment");
    EXPECT_EQ(args[7].text, "");
}

TEST(ScenarioLexer, CommentsAndBlankLinesGiveNothing) {
    EXPECT_TRUE(ScenarioLexer::Split("").empty());
    EXPECT_TRUE(ScenarioLexer::Split("   \t ").empty());
    EXPECT_TRUE(ScenarioLexer::Split("# a whole comment").empty());
    // The # ends the word it touches, which leaves "frames" and "3".
    EXPECT_EQ(ScenarioLexer::Split("frames 3# no space needed").size(), 2u);
}

TEST(ScenarioLexer, RejectsBrokenQuotingWithAReason) {
    struct Case {
        const char* line;
        const char* message;
    };
    // A number that is too large is an error and does not fall back to text as "12abc" does.
    // 99999999999 is beyond an int, 1e39 is beyond a float, and 1e-400 is refused because it would
    // otherwise turn into 0 unnoticed.
    const Case cases[] = {
        {R"(expect log "unfinished)", "missing closing quote"},
        {R"(expect log "ends in escape\)", "missing closing quote"},
        {R"(expect log "tab\t")", "unknown escape \\t (use \\n, \\\" or \\\\)"},
        {R"(expect log "a"b)", "a space must follow a closing quote"},
        {R"(expect log a"b")", "a quote inside a word (quote the whole argument)"},
        {"frames 99999999999", "number out of range: 99999999999 (whole numbers reach from -2147483648 to 2147483647)"},
        {"wait 1e39", "number out of range: 1e39 (numbers reach from -3.40282e+38 to 3.40282e+38)"},
        {"wait -1e400", "number out of range: -1e400 (numbers reach from -3.40282e+38 to 3.40282e+38)"},
        {"wait 1e-400", "number out of range: 1e-400 (closer to 0 than a number can be; write 0)"},
    };
    for (const Case& c : cases) {
        try {
            ScenarioLexer::Split(c.line);
            ADD_FAILURE() << "no error for " << c.line;
        } catch (const ScenarioError& e) {
            EXPECT_EQ(e.Status(), kExitUnusable);
            EXPECT_STREQ(e.what(), c.message) << c.line;
        }
    }
}
