#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/scene/SceneDocument.h"

namespace pv {

/// A read-only view of one value of a SceneDocument; cheap to copy. A default view stands for a
/// value that is absent (a missing key).
class SceneJson {
public:
    using Kind = SceneDocument::Kind;

    SceneJson() = default;
    SceneJson(const SceneDocument& doc, std::uint32_t index) : doc_(&doc), index_(index) {}

    explicit operator bool() const { return doc_ != nullptr; }
    Kind GetKind() const { return Node().GetKind(); }
    bool IsNull() const { return GetKind() == Kind::Null; }
    bool IsBool() const { return GetKind() == Kind::Bool; }
    bool IsInteger() const { return GetKind() == Kind::Integer || GetKind() == Kind::Unsigned; }
    bool IsNumber() const { return IsInteger() || GetKind() == Kind::Float; }
    bool IsString() const { return GetKind() == Kind::String; }
    bool IsArray() const { return GetKind() == Kind::Array; }
    bool IsObject() const { return GetKind() == Kind::Object; }

    bool Bool() const { return Node().boolean; }
    /// Integers only; false when the value is not an integer or does not fit.
    bool TryGetInteger(std::int64_t& out) const;
    /// Non-negative integers, up to 2^64 - 1.
    bool TryGetUnsigned(std::uint64_t& out) const;
    /// Any number as a double.
    double Number() const;
    std::string_view String() const;
    /// Members of an object or elements of an array.
    std::size_t Size() const { return IsArray() || IsObject() ? Node().span.count : 0; }
    /// The key under which this value sits in its object.
    std::string_view Key() const;

    /// The member with that key, or an absent view.
    SceneJson Find(std::string_view key) const;
    /// The element at an index of an array (linear in the index; iterate for whole arrays).
    SceneJson At(std::size_t index) const;

    /// What the value is, for messages: text "abc", number 1.5, integer 3, true, null, an array of 2, an object.
    std::string Describe() const;

    class Iterator {
    public:
        Iterator(const SceneDocument* doc, std::uint32_t index) : doc_(doc), index_(index) {}
        SceneJson operator*() const { return {*doc_, index_}; }
        Iterator& operator++() {
            index_ = doc_->nodes_[index_].Next();
            return *this;
        }
        bool operator!=(const Iterator& other) const { return index_ != other.index_; }

    private:
        const SceneDocument* doc_;
        std::uint32_t index_;
    };
    /// Members or elements in file order (empty for anything but a container).
    Iterator begin() const { return {doc_, IsArray() || IsObject() ? Node().span.first : SceneDocument::kNone}; }
    Iterator end() const { return {doc_, SceneDocument::kNone}; }

private:
    friend class SceneComposer; // copies the nodes behind views
    const SceneDocument::Node& Node() const { return doc_ ? doc_->nodes_[index_] : kAbsent; }
    static const SceneDocument::Node kAbsent;

    const SceneDocument* doc_ = nullptr;
    std::uint32_t index_ = 0;
};

} // namespace pv
