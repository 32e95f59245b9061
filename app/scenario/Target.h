#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/reflection/Value.h"

namespace pv {
class ClassDB;
class ClassInfo;
class Component;
class Engine;
class GameObject;
struct FieldInfo;
} // namespace pv

namespace pv::app {

/// Names a scene object in a script, searched in hierarchy order over the loaded scenes:
///   @Tag, @Tag[i]          the first (i-th) active object with that tag
///   %Type, %Type[i]        the object of the first (i-th) component of that class, active or not
///   %Type.field[i]         the object a reference field of that component (or element i) holds
///   /Root/Child/...        a hierarchy path from a top-level object
///   Name                   the first object with that exact name, active or not
class Target {
public:
    enum class Kind { Tag, Type, TypeField, Path, Name };

    /// Throws a malformed ScenarioError when the text is not a target.
    static Target Parse(std::string_view text);
    /// Checks the class and field names of %Type targets; throws a malformed ScenarioError.
    void Check(const ClassDB& classes) const;
    /// The object, or null when nothing matches (or the reference is empty).
    GameObject* Find(const Engine& engine) const;

    Kind GetKind() const { return kind_; }
    const std::string& Text() const { return text_; }

private:
    Target(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    static std::string ReadIndexed(std::string_view part, std::optional<int>& index, std::string_view whole);
    GameObject* FindTagged(const Engine& engine) const;
    Component* FindComponent(const Engine& engine) const;
    GameObject* FindHeldObject(const Engine& engine) const;
    GameObject* FindByPath(const Engine& engine) const;
    GameObject* FindByName(const Engine& engine) const;

    Kind kind_;
    std::string text_;
    std::string name_;         ///< tag, class, root path or object name
    std::optional<int> index_; ///< [i] after the tag or class
    std::string field_;        ///< the reference field of %Type.field
    std::optional<int> fieldIndex_;
};

/// The scene object an object or component handle value refers to, or null.
GameObject* ObjectOf(const Value& value);

} // namespace pv::app
