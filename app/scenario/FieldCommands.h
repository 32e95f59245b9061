#pragma once
#include <string>

#include "app/scenario/ScenarioLine.h"

namespace pv {
class ClassDB;
class ClassInfo;
class Component;
class GameObject;
} // namespace pv

namespace pv::app {

class CommandRegistry;
class ScenarioContext;

/// Reflected fields and statics: set, set static, expect field, expect static (and the check of
/// until-field).
class FieldCommands {
public:
    static void Register(CommandRegistry& commands);

    /// Checks "TARGET Class.field VALUE" at the start of a line.
    static void CheckFieldLine(const ScenarioLine& line, const ClassDB& classes);
    /// Whether TARGET's Class.field holds VALUE; `found` says what is there instead.
    static bool FieldMatches(ScenarioContext& context, const ScenarioLine& line, std::string& found);
    /// The first component of the class (or a class derived from it) on the object, or null.
    static Component* ComponentOf(const GameObject& object, const ClassInfo& cls);
};

} // namespace pv::app
