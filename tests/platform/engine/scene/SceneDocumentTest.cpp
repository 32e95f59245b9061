#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "platform/engine/scene/SceneDocument.h"
#include "platform/engine/scene/SceneJson.h"

namespace pv {
namespace {

SceneDocument Parsed(std::string text) {
    SceneDocument doc;
    std::string error;
    EXPECT_TRUE(doc.Parse(std::move(text), error)) << error;
    return doc;
}

// Keys left in the text end at their quote; keys with escapes are decoded elsewhere. A lookup must
// tell apart keys that share a beginning, wherever each is kept.
TEST(SceneDocument, KeysAreFoundByTheirWholeTextWhereverTheyAreKept) {
    const SceneDocument doc =
        Parsed(R"({"id": 1, "idx": 2, "i\u0064y": 3, "a\"b": 4, "a": 5, "": 6, "caf\u00e9": 7, "x\\": 8})");
    const SceneJson root = doc.Root();
    struct Case {
        std::string key;
        std::int64_t value;
    };
    for (const Case& c : {Case{"id", 1}, Case{"idx", 2}, Case{"idy", 3}, Case{"a\"b", 4}, Case{"a", 5}, Case{"", 6},
                          Case{"caf\xc3\xa9", 7}, Case{"x\\", 8}}) {
        SCOPED_TRACE(c.key);
        std::int64_t value = 0;
        ASSERT_TRUE(root.Find(c.key).TryGetInteger(value));
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(root.Find(c.key).Key(), c.key);
    }
    EXPECT_FALSE(root.Find("i"));
    EXPECT_FALSE(root.Find("a\""));
    EXPECT_FALSE(root.Find("x"));
    EXPECT_EQ((*root.begin()).Key(), "id");
    EXPECT_EQ(Parsed("[1]").Root().At(0).Key(), ""); // an element has no key
}

// Buffers of documents that went away are used again: a document read into one holds its own
// text and values only, however large the one before was.
TEST(SceneDocument, ADocumentReadIntoReusedBuffersHoldsOnlyItsOwnValues) {
    std::string large = "{\"objects\": [";
    for (int i = 0; i < 5000; ++i) large += fmt::format("{}{{\"id\": \"o{}\", \"name\": \"old\"}}", i ? "," : "", i);
    large += "]}";
    { SceneDocument gone = Parsed(large); }

    const std::string small = R"({"objects": [{"id": "new", "name": "fresh"}]})";
    std::string text = SceneDocument::TextBuffer(small.size());
    ASSERT_EQ(text.size(), small.size());
    small.copy(text.data(), small.size());
    SceneDocument doc;
    std::string error;
    ASSERT_TRUE(doc.Parse(std::move(text), error)) << error;
    const SceneJson objects = doc.Root().Find("objects");
    ASSERT_EQ(objects.Size(), 1u);
    EXPECT_EQ(objects.At(0).Find("id").String(), "new");
    EXPECT_EQ(objects.At(0).Find("name").String(), "fresh");

    // Read again, and taken over by another document: each time only the latest text counts.
    ASSERT_TRUE(doc.Parse(large, error)) << error;
    EXPECT_EQ(doc.Root().Find("objects").Size(), 5000u);
    SceneDocument other = Parsed(R"({"objects": []})");
    other = std::move(doc);
    EXPECT_EQ(other.Root().Find("objects").At(4999).Find("id").String(), "o4999");
    ASSERT_TRUE(doc.Parse(small, error)) << error; // a moved-from document reads as a new one
    EXPECT_EQ(doc.Root().Find("objects").At(0).Find("id").String(), "new");
}

// Short decimals are read on a fast path; every number must still be the double the C library
// reads from the same text, to the bit, and integers stay integers.
TEST(SceneDocument, NumbersAreReadAsTheCLibraryReadsThem) {
    std::mt19937_64 random(7);
    std::string text = "[";
    std::vector<std::string> numbers;
    for (int i = 0; i < 20000; ++i) {
        std::string digits = std::to_string(random() % 10000000000000000000u).substr(0, 1 + random() % 19);
        const std::size_t point = random() % (digits.size() + 1);
        std::string number = (random() % 2 ? "-" : "") + digits.substr(0, point);
        if (number.empty() || number == "-") number += "0";
        if (number.size() > 1 && number[number[0] == '-'] == '0' && point > 1)
            number.erase(number[0] == '-', point - 1);
        if (point < digits.size()) number += "." + digits.substr(point);
        if (random() % 3 == 0) number += fmt::format("e{}", static_cast<int>(random() % 61) - 30);
        numbers.push_back(number);
        text += (i ? "," : "") + number;
    }
    const SceneDocument doc = Parsed(text + "]");
    std::size_t index = 0;
    for (SceneJson value : doc.Root()) {
        const std::string& number = numbers[index++];
        SCOPED_TRACE(number);
        const bool integral = number.find_first_of(".e") == std::string::npos;
        if (integral) {
            std::int64_t read = 0;
            ASSERT_TRUE(value.TryGetInteger(read));
            EXPECT_EQ(read, std::strtoll(number.c_str(), nullptr, 10));
            continue;
        }
        ASSERT_EQ(value.GetKind(), SceneJson::Kind::Float);
        const double expected = std::strtod(number.c_str(), nullptr), read = value.Number();
        EXPECT_EQ(std::memcmp(&read, &expected, sizeof read), 0) << read << " != " << expected;
    }
    EXPECT_EQ(index, numbers.size());
}

} // namespace
} // namespace pv
