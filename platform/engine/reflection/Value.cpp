/*
 * Turns a Value into text, a type name or a double. ToText picks an overload by the held type,
 * while TypeNameOf looks its word up by the variant's index, so a new alternative in Value needs
 * an entry in both. Numbers inside vectors, rotations and colours go through Num too, which keeps
 * their format the same as that of a lone float or double.
 */
#include "platform/engine/reflection/Value.h"

#include <cmath>

#include <fmt/format.h>

namespace pv {

namespace {
std::string Num(double v) {
    // Whole numbers print without a point. The range comes first: converting a double that does
    // not fit (1e38, inf, NaN) to an integer is undefined.
    if (std::abs(v) < 1e15 && v == std::trunc(v)) return fmt::format("{}", static_cast<long long>(v));
    return fmt::format("{}", v);
}
} // namespace

std::string ToText(const Value& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return Num(f); }
        std::string operator()(double d) const { return Num(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(Vec2 v) const { return fmt::format("({}, {})", Num(v.x), Num(v.y)); }
        std::string operator()(Vec3 v) const { return fmt::format("({}, {}, {})", Num(v.x), Num(v.y), Num(v.z)); }
        std::string operator()(Quat q) const {
            return fmt::format("({}, {}, {}, {})", Num(q.x), Num(q.y), Num(q.z), Num(q.w));
        }
        std::string operator()(Color c) const {
            return fmt::format("RGBA({}, {}, {}, {})", Num(c.r), Num(c.g), Num(c.b), Num(c.a));
        }
        std::string operator()(ObjectValue o) const {
            // Index 0 marks the empty handle, so it reads the same as a Value holding nothing.
            return o.handle.index == 0 ? "none" : fmt::format("object#{}", o.handle.index);
        }
    };
    return std::visit(Visitor{}, value);
}

const char* TypeNameOf(const Value& value) {
    // The order must follow the alternatives of Value: a Vec2 has index 6 and so gives "vector2".
    static constexpr const char* names[] = {"none",    "bool",    "int",      "float",  "double", "text",
                                            "vector2", "vector3", "rotation", "colour", "object"};
    return names[value.index()];
}

// When the value is not numeric, out keeps what the caller had in it.
bool TryGetNumber(const Value& value, double& out) {
    if (auto b = std::get_if<bool>(&value)) return out = *b ? 1 : 0, true;
    if (auto i = std::get_if<int>(&value)) return out = *i, true;
    if (auto f = std::get_if<float>(&value)) return out = *f, true;
    if (auto d = std::get_if<double>(&value)) return out = *d, true;
    return false;
}

} // namespace pv
