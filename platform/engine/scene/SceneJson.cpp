/*
 * Reads values out of a parsed scene document, where a SceneJson points at one node. The readers
 * of text, numbers, members and elements test the kind first and give an empty or zero result when
 * it does not fit, so lookups can be chained and checked at the end. Describe words a value for
 * error messages.
 */
#include "platform/engine/scene/SceneJson.h"

#include <limits>

#include <fmt/format.h>

#include "platform/engine/QuotedText.h"

namespace pv {

const SceneDocument::Node SceneJson::kAbsent{};

std::string_view SceneJson::String() const {
    if (!doc_ || !IsString()) return {};
    return doc_->Chars(Node().span);
}

std::string_view SceneJson::Key() const {
    if (!doc_) return {};
    return doc_->KeyOf(Node());
}

// Numbers held as Float are refused even when whole, and so are unsigned ones above the signed
// 64-bit maximum.
bool SceneJson::TryGetInteger(std::int64_t& out) const {
    if (GetKind() == Kind::Integer) return out = Node().integer, true;
    if (GetKind() == Kind::Unsigned && Node().unsignedInteger <= std::numeric_limits<std::int64_t>::max())
        return out = static_cast<std::int64_t>(Node().unsignedInteger), true;
    return false;
}

bool SceneJson::TryGetUnsigned(std::uint64_t& out) const {
    if (GetKind() == Kind::Unsigned) return out = Node().unsignedInteger, true;
    if (GetKind() == Kind::Integer && Node().integer >= 0)
        return out = static_cast<std::uint64_t>(Node().integer), true;
    return false;
}

// The 0 for other kinds looks like a real 0, so test IsNumber first. Integers beyond 2^53 may be
// rounded.
double SceneJson::Number() const {
    switch (GetKind()) {
    case Kind::Integer: return static_cast<double>(Node().integer);
    case Kind::Unsigned: return static_cast<double>(Node().unsignedInteger);
    case Kind::Float: return Node().number;
    default: return 0;
    }
}

// Walks the members in order, so the first of two equal keys wins.
SceneJson SceneJson::Find(std::string_view key) const {
    if (!IsObject()) return {};
    for (SceneJson member : *this)
        if (doc_->KeyIs(member.Node(), key)) return member;
    return {};
}

// Walks from the first element, so a loop over a whole array should iterate instead.
SceneJson SceneJson::At(std::size_t index) const {
    if (!IsArray()) return {};
    for (SceneJson element : *this)
        if (index-- == 0) return element;
    return {};
}

std::string SceneJson::Describe() const {
    constexpr std::size_t kShownCharacters = 40;
    if (!doc_) return "nothing";
    switch (GetKind()) {
    case Kind::Null: return "null";
    case Kind::Bool: return Bool() ? "true" : "false";
    case Kind::Integer: return fmt::format("integer {}", Node().integer);
    case Kind::Unsigned: return fmt::format("integer {}", Node().unsignedInteger);
    case Kind::Float: return fmt::format("number {}", Node().number);
    case Kind::String: {
        const std::string_view s = String();
        // Past this test s has at least 41 bytes, so s[40] can be read. If it continues a
        // character begun at byte 39, the cut moves back to 39.
        if (s.size() <= kShownCharacters) return "text " + QuotedText::Double(s);
        // Cut at a character boundary, not inside a UTF-8 sequence.
        std::size_t shown = kShownCharacters;
        while (shown > 0 && (static_cast<unsigned char>(s[shown]) & 0xC0) == 0x80) --shown;
        return "text " + QuotedText::Double(std::string(s.substr(0, shown)) + "...");
    }
    case Kind::Array: return Size() == 1 ? "an array of 1" : fmt::format("an array of {}", Size());
    case Kind::Object: return "an object";
    }
    return "a value";
}

} // namespace pv
