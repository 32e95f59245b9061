#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/reflection/FieldLayout.h"
#include "platform/engine/reflection/TypeDesc.h"
#include "platform/engine/time/Routine.h"

namespace pv {

class Component;
class Asset;
class Engine;
class Routine;
class Behaviour;

enum class ClassKind { Component, Record, Asset };

/// The one argument a bound operation takes, if any.
enum class ArgKind { None, Int, Float, Bool, Text };

/// A bound field. `instance` is the record itself, or the Component* of a component class.
struct FieldInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    std::function<void*(void* instance)> access; ///< direct fields
    std::function<Value(const void*)> get;       ///< properties (getter/setter pairs)
    std::function<void(void*, const Value&)> set;

    bool IsProperty() const { return !access; }
};

/// A bound public operation: no argument or one int, float, bool or text argument.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> invoke;
    /// Operations that return a Routine: starting one gives its id.
    bool startsRoutine = false;
    std::function<RoutineId(Behaviour&)> startRoutine;
};

/// A bound static member of a class (the game's singletons and run state).
struct StaticInfo {
    std::string name;
    const TypeDesc* type = nullptr;
    void* address = nullptr;
};

/// Every callback a behaviour class overrides; classes that do not override one are never called for it.
enum CallbackBits : unsigned {
    kCallsFrame = 1,
    kCallsLateFrame = 2,
    kCallsPhysicsStep = 4,
    kCallsGui = 8,
};

/// Reflection data of one class: its fields, operations and statics under their authored names.
class ClassInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    ClassKind kind = ClassKind::Component;
    const ClassInfo* base = nullptr;
    unsigned callbacks = 0;
    std::function<std::unique_ptr<Component>()> create;                           ///< components
    std::function<std::unique_ptr<Asset>(Engine&, const std::string&)> loadAsset; ///< assets
    std::vector<FieldInfo> fields;                                                ///< own fields, in bind order
    std::vector<MethodInfo> methods;                                              ///< own operations
    std::vector<StaticInfo> statics;

    /// Field by name, looking through the base classes.
    const FieldInfo* FindField(std::string_view fieldName) const;
    /// The overload of an operation that best takes the argument; null when none can.
    const MethodInfo* FindMethod(std::string_view methodName, const Value& arg) const;
    /// Any overload of an operation with that name.
    bool HasMethod(std::string_view methodName) const;
    const StaticInfo* FindStatic(std::string_view staticName) const;
    bool IsA(const ClassInfo& other) const;

    /// Calls fn(const FieldInfo&) for every field, base class fields first.
    template <class Fn>
    void ForEachField(Fn&& fn) const {
        if (base) base->ForEachField(fn);
        for (const FieldInfo& f : fields) fn(f);
    }

    /// Where the fields sit in an instance; read off `instance` the first time it is asked for.
    const FieldLayout& Layout(void* instance) const {
        if (!layout_) layout_ = std::make_unique<FieldLayout>(*this, instance);
        return *layout_;
    }

private:
    mutable std::unique_ptr<FieldLayout> layout_;
};

} // namespace pv
