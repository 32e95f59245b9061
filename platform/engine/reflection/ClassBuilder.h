/*
 * Turns C++ member pointers into named records through which members can be read, written and
 * called without knowing the class. ClassBuilder appends to the fields, statics and methods of the
 * ClassInfo it was given, and each field or method record carries lambdas that cast the instance
 * back to T. Field hands out the member's address, while Property goes through a getter and a
 * setter, so their side effects run. The type descriptions come from the ClassDB.
 */
#pragma once
#include <string>
#include <type_traits>
#include <utility>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Component.h"
#include "platform/engine/reflection/ClassDB.h"

namespace pv {

namespace detail {
template <class M>
const TypeDesc* TypeOfIn(ClassDB& db) {
    return db.TypeOf<M>();
}

// For a component the void pointer must have been made from a Component*, since the cast down to T
// starts there; for any other class it must point at the T itself.
template <class T>
T& InstanceAs(void* instance) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T&>(*static_cast<Component*>(instance));
    else
        return *static_cast<T*>(instance);
}

// Strings and string views both map to Text. The last assertion depends on A, so it fails only
// when an unsupported type is really used.
template <class A>
constexpr ArgKind ArgKindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float> || std::is_same_v<D, double>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return ArgKind::Text;
    else
        static_assert(sizeof(A) == 0, "bound operations take no argument or one int, float, bool or text");
}

// std::get throws when v holds another alternative, while floating types go through TryGetNumber.
// A string_view argument points into v's own string, so the bound operation must not keep it after
// the call.
template <class A>
std::remove_cvref_t<A> ArgFrom(const Value& v) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return std::get<int>(v);
    else if constexpr (std::is_floating_point_v<D>) {
        double d = 0;
        TryGetNumber(v, d);
        return static_cast<D>(d);
    } else if constexpr (std::is_same_v<D, bool>)
        return std::get<bool>(v);
    else
        return D(std::get<std::string>(v));
}
} // namespace detail

/// Binds one class's fields, operations and statics under their authored names:
///
///     void GameDialogs_KX7::Bind(ClassBuilder<GameDialogs_KX7>& c) {
///         c.Field("successPanel", &GameDialogs_KX7::successPanel)
///          .Method("Dia_Success", &GameDialogs_KX7::Dia_Success);
///     }
template <class T>
class ClassBuilder {
public:
    ClassBuilder(ClassDB& db, ClassInfo& info) : db_(db), info_(info) {}

    // The address of an inherited member has the base's type, so C is deduced apart from T and
    // only has to be T or a base of it.
    template <class M, class C>
    requires std::is_base_of_v<C, T> ClassBuilder& Field(std::string name, M C::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = db_.TypeOf<M>();
        f.access = [member](void* instance) -> void* { return &(detail::InstanceAs<T>(instance).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    /// A field read and written through operations, for state whose change has effects ("enabled").
    template <class M, class G, class S>
    ClassBuilder& Property(std::string name, G getter, S setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.type = db_.TypeOf<M>();
        f.get = [getter, type = f.type](const void* instance) -> Value {
            M value = (detail::InstanceAs<T>(const_cast<void*>(instance)).*getter)();
            return type->Get(&value);
        };
        // The type description works on addresses, so the new value is first built in a local M
        // and then passed to the setter.
        f.set = [setter, type = f.type](void* instance, const Value& v) {
            M value{};
            type->Set(&value, v);
            (detail::InstanceAs<T>(instance).*setter)(value);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> ClassBuilder& Method(std::string name, R (C::*fn)(A...)) {
        return AddMethod<R, A...>(std::move(name), fn);
    }
    template <class R, class C, class... A>
    requires std::is_base_of_v<C, T> ClassBuilder& Method(std::string name, R (C::*fn)(A...) const) {
        return AddMethod<R, A...>(std::move(name), fn);
    }

    // Only the address is stored, so the variable must outlive the ClassInfo.
    template <class M>
    ClassBuilder& Static(std::string name, M* address) {
        info_.statics.push_back({std::move(name), db_.TypeOf<M>(), address});
        return *this;
    }

private:
    template <class R, class... A, class Fn>
    ClassBuilder& AddMethod(std::string name, Fn fn) {
        static_assert(sizeof...(A) <= 1, "bound operations take no argument or one argument");
        static_assert(std::is_base_of_v<Component, T>, "only components have bound operations");
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (sizeof...(A) == 1) m.arg = detail::ArgKindOf<A...>();
        m.invoke = [fn](Component& c, [[maybe_unused]] const Value& v) {
            T& self = static_cast<T&>(c);
            // A Routine is handed to StartRoutine; any other return value is dropped.
            if constexpr (std::is_same_v<R, Routine>) {
                static_assert(sizeof...(A) == 0, "routine operations take no argument");
                static_assert(std::is_base_of_v<Behaviour, T>);
                self.StartRoutine((self.*fn)());
            } else if constexpr (sizeof...(A) == 0) {
                (self.*fn)();
            } else {
                (self.*fn)(detail::ArgFrom<A...>(v));
            }
        };
        // invoke drops what StartRoutine returns; startRoutine passes it back to the caller.
        if constexpr (std::is_same_v<R, Routine> && sizeof...(A) == 0) {
            m.startsRoutine = true;
            m.startRoutine = [fn](Behaviour& b) {
                T& self = static_cast<T&>(b);
                return self.StartRoutine((self.*fn)());
            };
        }
        info_.methods.push_back(std::move(m));
        return *this;
    }

    ClassDB& db_;
    ClassInfo& info_;
};

} // namespace pv
