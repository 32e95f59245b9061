/*
 * Implements one description per family of field types and picks the right one at compile time.
 * MakeTypeDesc maps a C++ type to a scalar, enumeration, reference, array or record description;
 * an array first obtains its element's description from the registry. Descriptions work on untyped
 * pointers, so a caller must pass the address of a field of exactly the described type. Values
 * that do not fit raise FieldTypeError. Enumerations and classes are looked up on each call, so
 * they may be registered after the fields that use them.
 */
#pragma once
// Type descriptions for every C++ field type reflection understands. Game code has no use for them,
// but ClassDB's templates instantiate them wherever a class is registered, so they are not private.
#include <cmath>
#include <fmt/format.h>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/files/Asset.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassInfo.h"
#include "platform/engine/reflection/TypeDesc.h"

namespace pv {
class ClassDB;
class GameObject;
class Behaviour;
class Component;
} // namespace pv

namespace pv::detail {

// Together with std::equal_to<>, is_transparent lets ClassDB's name map be searched with a
// string_view without building a std::string.
struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

template <class T>
struct RefTraits : std::false_type {};
template <class T>
struct RefTraits<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct VectorTraits : std::false_type {};
template <class E, class A>
struct VectorTraits<std::vector<E, A>> : std::true_type {
    using Element = E;
};

// Text is quoted so that "5" is not mistaken for the number 5. Being noreturn, it also lets
// Convert end on this call without returning a value.
[[noreturn]] inline void Mismatch(const std::string& expected, const Value& got) {
    if (std::holds_alternative<std::string>(got))
        throw FieldTypeError(fmt::format("expected {}, got \"{}\"", expected, std::get<std::string>(got)));
    throw FieldTypeError(fmt::format("expected {}, got {} {}", expected, TypeNameOf(got), ToText(got)));
}

// ClassDB.h includes this header, so ClassDB is still incomplete here; the descriptions reach the
// registry through these functions instead of its members.
const ClassInfo* FindClass(const ClassDB& db, std::type_index type);
const EnumInfo* FindEnum(const ClassDB& db, std::type_index type);
Object* Resolve(Handle handle);

template <class T>
class ScalarDesc final : public TypeDesc {
public:
    ScalarDesc(FieldKind kind, std::string name) : TypeDesc(kind, std::move(name)) {}
    Value Get(const void* field) const override { return *static_cast<const T*>(field); }
    void Set(void* field, const Value& value) const override { *static_cast<T*>(field) = Convert(value); }
    void Copy(void* dst, const void* src) const override { *static_cast<T*>(dst) = *static_cast<const T*>(src); }
    std::size_t PlainSize() const override { return std::is_trivially_copyable_v<T> ? sizeof(T) : 0; }

private:
    T Convert(const Value& v) const {
        if constexpr (std::is_same_v<T, bool>) {
            if (auto b = std::get_if<bool>(&v)) return *b;
            if (auto i = std::get_if<int>(&v); i && (*i == 0 || *i == 1)) return *i == 1;
        } else if constexpr (std::is_same_v<T, int>) {
            double d;
            // Takes a number only when it is whole and in range: 3.0 becomes 3, while 3.5, NaN and
            // infinity are refused. The range test must come before the cast, because converting
            // an out-of-range double to int is undefined.
            if (!std::holds_alternative<bool>(v) && TryGetNumber(v, d) && d == std::floor(d) &&
                std::abs(d) <= 2147483647.0)
                return static_cast<int>(d);
        } else if constexpr (std::is_floating_point_v<T>) {
            double d;
            if (!std::holds_alternative<bool>(v) && TryGetNumber(v, d)) return static_cast<T>(d);
        } else {
            if (auto p = std::get_if<T>(&v)) return *p;
        }
        Mismatch(Name(), v);
    }
};

template <class E>
class EnumDesc final : public TypeDesc {
public:
    explicit EnumDesc(const ClassDB& db) : TypeDesc(FieldKind::Enum, "enumeration"), db_(db) {}
    std::string Name() const override {
        const EnumInfo* e = Enum();
        return e ? e->name : "enumeration";
    }
    const EnumInfo* Enum() const override { return FindEnum(db_, typeid(E)); }
    Value Get(const void* field) const override { return static_cast<int>(*static_cast<const E*>(field)); }
    void Set(void* field, const Value& value) const override {
        const EnumInfo* e = Enum();
        int out = 0;
        // The body is empty because ValueOf has already written out. Text needs a registered
        // enumeration; an int must be one of its listed values, or is taken unchecked when none is
        // registered. With Start = 1 and Paused = 2, "Paused" and 2 both store 2, and 7 is
        // refused.
        if (auto s = std::get_if<std::string>(&value); s && e && e->ValueOf(*s, out)) {
        } else if (auto i = std::get_if<int>(&value); i && (!e || e->NameOf(*i))) {
            out = *i;
        } else {
            std::string names;
            if (e)
                for (const auto& [n, v] : e->values) names += (names.empty() ? "" : ", ") + n;
            Mismatch(fmt::format("{} ({})", Name(), names), value);
        }
        *static_cast<E*>(field) = static_cast<E>(out);
    }
    void Copy(void* dst, const void* src) const override { *static_cast<E*>(dst) = *static_cast<const E*>(src); }
    std::size_t PlainSize() const override { return std::is_trivially_copyable_v<E> ? sizeof(E) : 0; }

private:
    const ClassDB& db_;
};

template <class T>
class RefDesc final : public TypeDesc {
public:
    RefDesc(const ClassDB& db, FieldKind kind) : TypeDesc(kind, "reference"), db_(db) {}
    std::string Name() const override {
        if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
        const ClassInfo* c = Class();
        return c ? c->name : "reference";
    }
    const ClassInfo* Class() const override {
        if constexpr (std::is_same_v<T, GameObject>)
            return nullptr;
        else
            return FindClass(db_, typeid(T));
    }
    Value Get(const void* field) const override {
        const auto& ref = *static_cast<const Ref<T>*>(field);
        return ObjectValue{ref ? ref.GetHandle() : Handle{}};
    }
    void Set(void* field, const Value& value) const override {
        auto& ref = *static_cast<Ref<T>*>(field);
        if (std::holds_alternative<std::monostate>(value)) {
            ref = nullptr;
            return;
        }
        // A handle that resolves to nothing clears the field without an error; an object that is
        // not a T throws. The dynamic_cast also accepts classes derived from T.
        if (auto o = std::get_if<ObjectValue>(&value)) {
            Object* object = Resolve(o->handle);
            if (!object) {
                ref = nullptr;
                return;
            }
            if (auto* typed = dynamic_cast<T*>(object)) {
                ref = typed;
                return;
            }
            throw FieldTypeError(fmt::format("expected a reference to {}, got an object of another type", Name()));
        }
        // Text ends up here too, so an authored asset path has to be turned into an object before
        // Set is called.
        Mismatch("a reference to " + Name(), value);
    }
    void Copy(void* dst, const void* src) const override {
        *static_cast<Ref<T>*>(dst) = *static_cast<const Ref<T>*>(src);
    }
    // A nonzero size lets the reference be copied as bytes, so Ref must not gain ownership or
    // other state that needs its copy assignment.
    std::size_t PlainSize() const override { return sizeof(Ref<T>); }

private:
    const ClassDB& db_;
};

// A record has no single Value: Get returns a default one and Set always throws. Callers go
// through the fields of Class(), which is null until the record is registered. PlainSize stays 0,
// so copies use R's own assignment, which strings and vectors inside it need.
template <class R>
class RecordDesc final : public TypeDesc {
public:
    explicit RecordDesc(const ClassDB& db) : TypeDesc(FieldKind::Record, "record"), db_(db) {}
    std::string Name() const override {
        const ClassInfo* c = Class();
        return c ? c->name : "record";
    }
    const ClassInfo* Class() const override { return FindClass(db_, typeid(R)); }
    Value Get(const void*) const override { return {}; }
    void Set(void*, const Value& value) const override { Mismatch("a " + Name() + " record", value); }
    void Copy(void* dst, const void* src) const override { *static_cast<R*>(dst) = *static_cast<const R*>(src); }

private:
    const ClassDB& db_;
};

// An array is not set as a whole either: a caller sizes it with Resize, then applies Element() to
// each address from At. The element description is borrowed from the registry, which owns it.
template <class V>
class ArrayDesc final : public TypeDesc {
public:
    explicit ArrayDesc(const TypeDesc* element) : TypeDesc(FieldKind::Array, "array"), element_(element) {}
    std::string Name() const override { return "array of " + element_->Name(); }
    const TypeDesc* Element() const override { return element_; }
    std::size_t Size(const void* field) const override { return static_cast<const V*>(field)->size(); }
    // May reallocate, so addresses taken from At earlier must not be used afterwards. New elements
    // are value-initialised.
    void Resize(void* field, std::size_t n) const override { static_cast<V*>(field)->resize(n); }
    // There is no bounds check; i must be below Size.
    void* At(void* field, std::size_t i) const override { return &(*static_cast<V*>(field))[i]; }
    Value Get(const void*) const override { return {}; }
    void Set(void*, const Value& value) const override { Mismatch(Name(), value); }
    void Copy(void* dst, const void* src) const override { *static_cast<V*>(dst) = *static_cast<const V*>(src); }

private:
    const TypeDesc* element_;
};

template <class M>
const TypeDesc* TypeOfIn(ClassDB& db);

// Branch order matters: std::string and std::vector are copy-assignable classes too, so they must
// be matched before the record fallback. For std::vector<Ref<GameObject>> this gives an ArrayDesc
// over a RefDesc of kind ObjectRef.
template <class M>
std::unique_ptr<TypeDesc> MakeTypeDesc(ClassDB& db) {
    if constexpr (std::is_same_v<M, bool>)
        return std::make_unique<ScalarDesc<bool>>(FieldKind::Bool, "bool");
    else if constexpr (std::is_same_v<M, int>)
        return std::make_unique<ScalarDesc<int>>(FieldKind::Int, "int");
    else if constexpr (std::is_same_v<M, float>)
        return std::make_unique<ScalarDesc<float>>(FieldKind::Float, "float");
    else if constexpr (std::is_same_v<M, double>)
        return std::make_unique<ScalarDesc<double>>(FieldKind::Double, "double");
    else if constexpr (std::is_same_v<M, std::string>)
        return std::make_unique<ScalarDesc<std::string>>(FieldKind::Text, "text");
    else if constexpr (std::is_same_v<M, Vec2>)
        return std::make_unique<ScalarDesc<Vec2>>(FieldKind::Vec2, "vector2");
    else if constexpr (std::is_same_v<M, Vec3>)
        return std::make_unique<ScalarDesc<Vec3>>(FieldKind::Vec3, "vector3");
    else if constexpr (std::is_same_v<M, Quat>)
        return std::make_unique<ScalarDesc<Quat>>(FieldKind::Quat, "rotation");
    else if constexpr (std::is_same_v<M, Color>)
        return std::make_unique<ScalarDesc<Color>>(FieldKind::Color, "colour");
    else if constexpr (std::is_enum_v<M>)
        return std::make_unique<EnumDesc<M>>(db);
    else if constexpr (RefTraits<M>::value) {
        using T = typename RefTraits<M>::Target;
        // The is_base_of test needs a complete T, so code that binds a Ref<T> field must see T's
        // definition, not just a forward declaration.
        constexpr FieldKind kind = std::is_same_v<T, GameObject> ? FieldKind::ObjectRef
                                   : std::is_base_of_v<Asset, T> ? FieldKind::AssetRef
                                                                 : FieldKind::ComponentRef;
        return std::make_unique<RefDesc<T>>(db, kind);
    } else if constexpr (VectorTraits<M>::value) {
        using E = typename VectorTraits<M>::Element;
        // std::vector<bool> packs its elements into bits, so At could not return the address of
        // one.
        static_assert(!std::is_same_v<E, bool>, "use std::vector<char> or a record for arrays of flags");
        return std::make_unique<ArrayDesc<M>>(TypeOfIn<E>(db));
    } else {
        static_assert(std::is_class_v<M> && std::is_copy_assignable_v<M>,
                      "field type is not reflectable: use a scalar, Ref, std::vector or a bound record");
        return std::make_unique<RecordDesc<M>>(db);
    }
}

/// Which per-frame callbacks a behaviour class overrides.
template <class T>
constexpr unsigned CallbacksOf() {
    // The address of an inherited member has the type of the class that declares it: &T::OnFrame
    // is void (Behaviour::*)() until T or a class between them overrides it. Overriding OnFrame
    // and OnGui gives 1 | 8 = 9.
    unsigned bits = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Behaviour::*)()>) bits |= kCallsFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Behaviour::*)()>) bits |= kCallsLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Behaviour::*)()>) bits |= kCallsPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnGui), void (Behaviour::*)()>) bits |= kCallsGui;
    return bits;
}

} // namespace pv::detail
