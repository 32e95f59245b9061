#pragma once
#include <string>

#include "app/scenario/ScenarioArg.h"
#include "platform/engine/reflection/Value.h"

namespace pv {
class Engine;
class TypeDesc;
} // namespace pv

namespace pv::app {

/// How a script's VALUE meets a reflected value: checked against the field's type when the script
/// is parsed, compared by `expect`/`until-field` and converted for `set`. Numbers compare within
/// 1e-4 relative or 1e-6 absolute, enumerations by name or by value, vectors and colours by
/// component ("(1, 2, 3)" or 1,2,3), references by the object a target names ("none": empty).
class ScenarioValue {
public:
    /// Throws a malformed ScenarioError when the argument can never fit the type.
    static void CheckFits(const TypeDesc& type, const ScenarioArg& arg);
    static bool Matches(const TypeDesc& type, const Value& actual, const ScenarioArg& expected, const Engine& engine);
    /// The value as a failure line shows it: "Paused (2)", "\"Ready\"", "'Player'", "none".
    static std::string Describe(const TypeDesc& type, const Value& actual);
    /// The value to write for `set`; a target that names nothing is a failed ScenarioError.
    static Value ToFieldValue(const TypeDesc& type, const ScenarioArg& arg, const Engine& engine);
    static bool NumbersMatch(double a, double b);

private:
    static bool ParseComponents(const std::string& text, std::size_t count, float* out);
    static Value VectorValue(const TypeDesc& type, const ScenarioArg& arg);
};

} // namespace pv::app
