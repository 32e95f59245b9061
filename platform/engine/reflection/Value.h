#pragma once
#include <string>
#include <variant>

#include "platform/engine/Math.h"
#include "platform/engine/object/Object.h"

namespace pv {

/// A reference held in a Value: an engine object's handle (empty handle for none).
struct ObjectValue {
    Handle handle;
    bool operator==(const ObjectValue&) const = default;
};

/// A dynamically typed value: what reflection reads and writes, what operations take as their one
/// argument, what the scenario language compares.
using Value = std::variant<std::monostate, bool, int, float, double, std::string, Vec2, Vec3, Quat, Color, ObjectValue>;

/// The value as text, for messages and logs ("3", "1.5", "true", "(1, 2, 3)", "none").
std::string ToText(const Value& value);
/// Short name of the value's type, for messages ("int", "text", "vector3").
const char* TypeNameOf(const Value& value);
/// Numeric view of a bool, int, float or double value.
bool TryGetNumber(const Value& value, double& out);

} // namespace pv
