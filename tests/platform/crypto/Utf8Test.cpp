#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/crypto/Utf8.h"

using pv::Utf8;

TEST(Utf8, FindsTheFirstByteThatIsNotWellFormed) {
    struct Case {
        std::string_view text;
        std::optional<std::size_t> firstInvalid;
    };
    const Case cases[] = {
        {"", std::nullopt},
        {"plain ASCII, longer than one eight-byte word", std::nullopt},
        {"\xc3\xbc \xe2\x80\x94 \xe6\xbc\xa2 \xf0\x9f\x98\x80", std::nullopt}, // 2, 3 and 4 bytes
        {"\xef\xbb\xbfXML after a byte order mark", std::nullopt},
        {"\xf4\x8f\xbf\xbf", std::nullopt},          // U+10FFFF, the last code point
        {std::string_view("a\0b", 3), std::nullopt}, // NUL is a character
        {"abcdefgh\x80", 8},                         // stray continuation byte after a word
        {"ab\xc3", 2},                               // cut off
        {"ab\xe2\x80", 2},                           // cut off
        {"\xc0\xaf", 0},                             // overlong '/'
        {"\xc1\xbf", 0},                             // overlong
        {"\xe0\x80\xaf", 0},                         // overlong
        {"\xf0\x80\x80\xaf", 0},                     // overlong
        {"\xed\xa0\x80", 0},                         // surrogate U+D800
        {"\xf4\x90\x80\x80", 0},                     // past U+10FFFF
        {"\xf5\x80\x80\x80", 0},
        {"\xff", 0},
        {"ok \xe6\xbc\x41", 3}, // third byte not a continuation
    };
    for (const Case& c : cases) EXPECT_EQ(Utf8::FirstInvalidByte(c.text), c.firstInvalid) << c.text;
}
