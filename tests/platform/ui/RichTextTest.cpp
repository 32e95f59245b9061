/*
 * Checks how size markup splits a string into runs of text with a font size, and how the markup is
 * stripped for plain text.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/RichText.h"
#include "platform/ui/Text.h"

using namespace pv;

namespace {

using Runs = std::vector<TextRun>;

TEST(RichText, SizeTagsSplitTheTextIntoRuns) {
    struct Case {
        const char* text;
        Runs expected;
    };
    const Case cases[] = {
        {"<size=35>50%</size>", {{"50%", 35}}},
        {"Loading <size=35>50%</size> done", {{"Loading ", 14}, {"50%", 35}, {" done", 14}}},
        {"<size=20>a<size=40>b</size>c</size>", {{"a", 20}, {"b", 40}, {"c", 20}}},
        {"plain", {{"plain", 14}}},
        {"", {}},
        {"<size=20></size>", {}},
        // Malformed, unclosed and stray tags are drawn as written.
        {"<size=big>x</size>", {{"<size=big>x</size>", 14}}},
        {"<size=20>open", {{"<size=20>open", 14}}},
        {"a</size>b", {{"a</size>b", 14}}},
        {"<size=10>a<size=20>b</size>", {{"<size=10>a", 14}, {"b", 20}}},
    };
    // 14 is the base size, given to text outside a valid tag pair. A closing tag returns to the
    // enclosing size, so "c" in the nested case is 20 again, not 14.
    for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text, 14), c.expected) << c.text;
}

TEST(RichText, PlainTextDropsTheMarkup) { EXPECT_EQ(RichText::PlainText("<size=35>50%</size> left"), "50% left"); }

} // namespace
