#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection/Value.h"

namespace pv {
class ClassDB;
class ClassInfo;
class Component;
class TypeDesc;
struct FieldInfo;
struct StaticInfo;
} // namespace pv

namespace pv::app {

/// `Class.field` as scripts name a reflected value, optionally deeper into arrays and records:
/// `ObjectHandler.AllObjectives[2].enemies[0]`. The first name is the component class (or, for
/// statics, the class that declares the static); the rest walks fields through reflection.
class FieldPath {
public:
    /// Throws a malformed ScenarioError when the text is not Class.field.
    static FieldPath Parse(std::string_view text);

    /// Checks the names against reflection (a component's field, or a static) and returns the type
    /// the path ends at; throws a malformed ScenarioError.
    const TypeDesc& CheckField(const ClassDB& classes) const;
    const TypeDesc& CheckStatic(const ClassDB& classes) const;

    /// A reflected value's location: where it is and how to read and write it.
    struct Slot {
        const TypeDesc* type = nullptr;
        void* address = nullptr;             ///< null for a property
        const FieldInfo* property = nullptr; ///< a getter/setter pair on `owner`
        void* owner = nullptr;
    };
    /// Walks the path on a component (or a static); a missing array element throws a failed
    /// ScenarioError ("expected element 3 of ..., found 2 elements").
    Slot Locate(Component& component) const;
    /// Walks the path from the static it starts at (after CheckStatic).
    Slot LocateStatic(const ClassDB& classes) const;

    static Value Read(const Slot& slot);
    /// Throws FieldTypeError when the value does not fit.
    static void Write(const Slot& slot, const Value& value);

    const std::string& ClassName() const { return className_; }
    const std::string& Text() const { return text_; }

private:
    struct Step {
        std::string name;
        std::optional<int> index;
    };
    const TypeDesc& CheckSteps(const TypeDesc* first, bool firstIsProperty) const;
    Slot Walk(Slot slot, std::size_t fromStep) const;

    std::string text_;
    std::string className_;
    std::vector<Step> steps_;
};

} // namespace pv::app
