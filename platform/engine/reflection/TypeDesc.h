#pragma once
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/reflection/Value.h"

namespace pv {

class ClassInfo;

/// What a reflected field holds.
enum class FieldKind {
    Bool,
    Int,
    Float,
    Double,
    Text,
    Vec2,
    Vec3,
    Quat,
    Color,
    Enum,
    ObjectRef,    ///< Ref<GameObject>
    ComponentRef, ///< Ref<SomeComponent>, including Ref<Transform>
    AssetRef,     ///< Ref<SomeAsset>, authored as a path
    Array,        ///< std::vector of any kind
    Record,       ///< a plain struct with its own bound fields
};

/// An enumeration's names and values, as authored ("Paused" = 2).
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;

    const std::string* NameOf(int value) const;
    bool ValueOf(std::string_view name, int& out) const;
};

/// Raised when a value does not fit a field; `what()` says what was expected and what came.
class FieldTypeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Describes one C++ field type to reflection: how to read, write and copy it and, for arrays,
/// records and references, what it contains or points at. One instance per C++ type, owned by ClassDB.
class TypeDesc {
public:
    TypeDesc(FieldKind kind, std::string name) : kind_(kind), name_(std::move(name)) {}
    virtual ~TypeDesc() = default;

    FieldKind Kind() const { return kind_; }
    /// Human name used in messages: "int", "text", "GameObject", "array of Level".
    virtual std::string Name() const { return name_; }

    /// Scalar, enumeration and reference kinds: the field's value.
    virtual Value Get(const void* field) const = 0;
    /// Scalar, enumeration and reference kinds; throws FieldTypeError when the value does not fit.
    virtual void Set(void* field, const Value& value) const = 0;
    virtual void Copy(void* dst, const void* src) const = 0;
    /// The field's size when copying it is copying its bytes (numbers, enumerations, references);
    /// 0 when a copy needs the type's own assignment.
    virtual std::size_t PlainSize() const { return 0; }

    // Arrays.
    virtual const TypeDesc* Element() const { return nullptr; }
    virtual std::size_t Size(const void*) const { return 0; }
    virtual void Resize(void*, std::size_t) const {}
    virtual void* At(void*, std::size_t) const { return nullptr; }
    const void* At(const void* field, std::size_t i) const { return At(const_cast<void*>(field), i); }

    /// Records: the record's class. References and assets: the class pointed at (null for GameObject).
    virtual const ClassInfo* Class() const { return nullptr; }
    virtual const EnumInfo* Enum() const { return nullptr; }

private:
    FieldKind kind_;
    std::string name_;
};

} // namespace pv
