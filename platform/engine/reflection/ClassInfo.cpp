/*
 * Looks up enumeration names and values, and a class's fields, operations, statics and ancestry.
 * Class lookups start at the class itself and follow the base pointers, so the nearest entry wins,
 * except that operations are ranked by argument fit first. Results point into the registered
 * vectors, and growing one of those can leave them dangling.
 */
#include "platform/engine/reflection/ClassInfo.h"

namespace pv {

const std::string* EnumInfo::NameOf(int value) const {
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

// Writes out only on a match; otherwise the caller's value stays as it was.
bool EnumInfo::ValueOf(std::string_view n, int& out) const {
    for (const auto& [name, v] : values)
        if (name == n) return out = v, true;
    return false;
}

const FieldInfo* ClassInfo::FindField(std::string_view fieldName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const FieldInfo& f : c->fields)
            if (f.name == fieldName) return &f;
    return nullptr;
}

namespace {
// How well an argument fits an overload: 0 = not at all, higher is better.
int Fit(ArgKind kind, const Value& arg) {
    switch (kind) {
    case ArgKind::None: return std::holds_alternative<std::monostate>(arg) ? 3 : 0;
    case ArgKind::Int: return std::holds_alternative<int>(arg) ? 3 : 0;
    case ArgKind::Float:
        if (std::holds_alternative<float>(arg) || std::holds_alternative<double>(arg)) return 3;
        // An int scores lower here, so for the argument 5 an Int overload (3) beats a Float one
        // (1).
        return std::holds_alternative<int>(arg) ? 1 : 0;
    case ArgKind::Bool: return std::holds_alternative<bool>(arg) ? 3 : 0;
    case ArgKind::Text: return std::holds_alternative<std::string>(arg) ? 3 : 0;
    }
    return 0;
}
} // namespace

const MethodInfo* ClassInfo::FindMethod(std::string_view methodName, const Value& arg) const {
    const MethodInfo* best = nullptr;
    int bestFit = 0;
    for (const ClassInfo* c = this; c; c = c->base)
        for (const MethodInfo& m : c->methods) {
            if (m.name != methodName) continue;
            const int fit = Fit(m.arg, arg);
            // Strictly greater, so a fit of 0 never qualifies and a tie keeps the overload nearest
            // the derived class. A better fit in a base class still beats a weaker one below it.
            if (fit > bestFit) best = &m, bestFit = fit;
        }
    return best;
}

bool ClassInfo::HasMethod(std::string_view methodName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const MethodInfo& m : c->methods)
            if (m.name == methodName) return true;
    return false;
}

const StaticInfo* ClassInfo::FindStatic(std::string_view staticName) const {
    for (const ClassInfo* c = this; c; c = c->base)
        for (const StaticInfo& s : c->statics)
            if (s.name == staticName) return &s;
    return nullptr;
}

bool ClassInfo::IsA(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

} // namespace pv
