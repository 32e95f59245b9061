#include <gtest/gtest.h>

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

} // namespace
} // namespace pv
