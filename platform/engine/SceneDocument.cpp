/*
 * Fills a SceneDocument from JSON text by means of nlohmann's event parser. Parse clears the
 * tables and hands the text to a SceneDocumentReader, whose Add appends a node for each value and
 * links it to the innermost open container. Strings and keys go into one shared character buffer,
 * and nodes refer to them by offset and length. A handler that returns false ends the parse, after
 * which Parse empties both tables again.
 */
#include "platform/engine/SceneDocument.h"

#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/engine/SceneJson.h"

namespace pv {

/// Receives nlohmann's parse events and appends them to a document's node table, linking each new
/// value to the container that is open. Nothing is built per value but the node itself.
class SceneDocumentReader {
public:
    using Json = nlohmann::json;
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    explicit SceneDocumentReader(SceneDocument& doc) : doc_(doc) {}

    const std::string& Error() const { return error_; }
    /// True when the reader stopped the parse itself (nesting or size limits).
    bool Refused() const { return refused_; }

    bool null() { return Add(SceneDocument::Kind::Null) != kFailed; }
    bool boolean(bool value) {
        const std::uint32_t i = Add(SceneDocument::Kind::Bool);
        if (i == kFailed) return false;
        doc_.nodes_[i].boolean = value;
        return true;
    }
    bool number_integer(number_integer_t value) {
        const std::uint32_t i = Add(SceneDocument::Kind::Integer);
        if (i == kFailed) return false;
        doc_.nodes_[i].integer = value;
        return true;
    }
    bool number_unsigned(number_unsigned_t value) {
        // Whatever fits a signed 64-bit integer is stored as Integer, so Unsigned appears only for
        // values above 9223372036854775807.
        if (value <= static_cast<number_unsigned_t>(std::numeric_limits<std::int64_t>::max()))
            return number_integer(static_cast<number_integer_t>(value));
        const std::uint32_t i = Add(SceneDocument::Kind::Unsigned);
        if (i == kFailed) return false;
        doc_.nodes_[i].unsignedInteger = value;
        return true;
    }
    bool number_float(number_float_t value, const string_t&) {
        const std::uint32_t i = Add(SceneDocument::Kind::Float);
        if (i == kFailed) return false;
        doc_.nodes_[i].number = value;
        return true;
    }
    bool string(string_t& value) {
        const std::uint32_t i = Add(SceneDocument::Kind::String);
        if (i == kFailed) return false;
        doc_.nodes_[i].text = Store(value);
        doc_.nodes_[i].count = static_cast<std::uint32_t>(value.size());
        // Store returns offset 0 on failure, which is also a valid offset, so only refused_ tells
        // the two apart.
        return !refused_;
    }
    bool binary(binary_t&) { return Refuse("binary values are not JSON"); }
    bool key(string_t& value) {
        // The key arrives before its value, so it is held here until Add copies it into the
        // value's node. Keys inside a nested object may then overwrite it, because the object's
        // own node already has its copy.
        keyOffset_ = Store(value);
        keyLength_ = static_cast<std::uint32_t>(value.size());
        return !refused_;
    }
    bool start_object(std::size_t) { return Open(SceneDocument::Kind::Object); }
    bool end_object() { return Close(); }
    bool start_array(std::size_t) { return Open(SceneDocument::Kind::Array); }
    bool end_array() { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
        // "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error ..."
        std::string_view text = e.what();
        if (const auto bracket = text.find("] "); bracket != std::string_view::npos) text.remove_prefix(bracket + 2);
        if (text.starts_with("parse error ")) text.remove_prefix(12);
        error_ = text;
        return false;
    }

private:
    // Add refuses to grow the table beyond kMaxSize nodes, so this value can never be a real
    // index.
    static constexpr std::uint32_t kFailed = std::numeric_limits<std::uint32_t>::max();
    // Node and character offsets are 32-bit: far beyond any scene, but a hostile file must not wrap them.
    static constexpr std::size_t kMaxSize = std::numeric_limits<std::uint32_t>::max() - 1;

    // One entry per container still being read. Remembering the last child lets Add link a new one
    // without walking the chain of siblings.
    struct Open_ {
        std::uint32_t node;
        std::uint32_t last; ///< last child so far, kNone while empty
    };

    // Appends a node and returns its index, or kFailed once the table is full. For [1,2] the array
    // is node 0 with first 1 and count 2, node 1 has next 2, and node 2 keeps next at kNone, which
    // ends the chain.
    std::uint32_t Add(SceneDocument::Kind kind) {
        if (doc_.nodes_.size() >= kMaxSize) {
            Refuse("the document is too large");
            return kFailed;
        }
        const auto index = static_cast<std::uint32_t>(doc_.nodes_.size());
        SceneDocument::Node& node = doc_.nodes_.emplace_back();
        node.kind = kind;
        if (!open_.empty()) {
            Open_& parent = open_.back();
            // Looked up only after emplace_back, since growing the vector moves the nodes and
            // would leave an earlier reference dangling.
            SceneDocument::Node& container = doc_.nodes_[parent.node];
            if (parent.last == SceneDocument::kNone) container.first = index;
            else doc_.nodes_[parent.last].next = index;
            parent.last = index;
            ++container.count;
            // Array elements keep key and keyLength at 0.
            if (container.kind == SceneDocument::Kind::Object) {
                node.key = keyOffset_;
                node.keyLength = keyLength_;
            }
        }
        return index;
    }

    bool Open(SceneDocument::Kind kind) {
        // Tested before the push: 128 containers may be open at once, and the 129th is refused.
        if (open_.size() >= SceneDocument::kMaxDepth)
            return Refuse(fmt::format("values are nested deeper than {} levels", SceneDocument::kMaxDepth));
        const std::uint32_t i = Add(kind);
        if (i == kFailed) return false;
        // The container is linked to its parent by Add first and becomes the open one only here;
        // pushed earlier, it would be linked to itself.
        open_.push_back({i, SceneDocument::kNone});
        return true;
    }

    bool Close() {
        if (!open_.empty()) open_.pop_back();
        return true;
    }

    std::uint32_t Store(const string_t& text) {
        const auto offset = static_cast<std::uint32_t>(doc_.chars_.size());
        // Keeps the buffer shorter than kMaxSize, so the offset taken above and the lengths cast
        // by the callers fit 32 bits.
        if (doc_.chars_.size() + text.size() >= kMaxSize) {
            Refuse("the document is too large");
            return 0;
        }
        doc_.chars_.append(text);
        return offset;
    }

    bool Refuse(std::string why) {
        // The first reason is kept; later refusals do not replace it.
        if (error_.empty()) error_ = std::move(why);
        refused_ = true;
        return false;
    }

    SceneDocument& doc_;
    std::vector<Open_> open_;
    std::uint32_t keyOffset_ = 0;
    std::uint32_t keyLength_ = 0;
    std::string error_;
    bool refused_ = false;
};

// Reuse of a document drops its earlier content, even when the new text fails. On failure both
// tables are left empty, so Root gives a default SceneJson rather than part of a tree; error is
// written only in that case.
bool SceneDocument::Parse(std::string_view text, std::string& error) {
    nodes_.clear();
    chars_.clear();
    // About one node per 12 bytes and a third of the text in strings, in typical scene files.
    nodes_.reserve(text.size() / 12 + 1);
    chars_.reserve(text.size() / 3 + 1);
    SceneDocumentReader reader(*this);
    const bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &reader) && !reader.Refused();
    if (ok && !nodes_.empty()) return true;
    error = reader.Error().empty() ? std::string("the document is empty") : reader.Error();
    nodes_.clear();
    chars_.clear();
    return false;
}

// Nodes are appended in the order of the parse events, so the top-level value is node 0.
SceneJson SceneDocument::Root() const { return nodes_.empty() ? SceneJson() : SceneJson(*this, 0); }

} // namespace pv
