/*
 * Checks, compares, prints and converts script arguments by the kind of the reflected field they
 * are meant for. CheckFits needs no engine and judges the argument alone; Matches and ToFieldValue
 * take the engine because a reference has to be looked up among live objects. Vectors, quaternions
 * and colours pass through VectorValue in all three, so they accept the same spellings. Text that
 * cannot fit is a malformed error, while a target or component that is not there when the value is
 * converted is a failed one.
 */
#include "app/scenario/ScenarioValue.h"

#include <cmath>
#include <cstdlib>

#include <fmt/format.h>

#include "app/scenario/ScenarioError.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"

namespace pv::app {

namespace {
// Zero marks a kind that is not made of components; callers use that as their test for vectors,
// quaternions and colours.
std::size_t ComponentCount(FieldKind kind) {
    switch (kind) {
    case FieldKind::Vec2: return 2;
    case FieldKind::Vec3: return 3;
    case FieldKind::Quat: return 4;
    case FieldKind::Color: return 4;
    default: return 0;
    }
}

bool IsNumeric(FieldKind kind) {
    return kind == FieldKind::Int || kind == FieldKind::Float || kind == FieldKind::Double;
}
bool IsReference(FieldKind kind) { return kind == FieldKind::ObjectRef || kind == FieldKind::ComponentRef; }

// Quotes make the difference: a bare none means an empty reference, while "none" in quotes is
// taken as a target or path.
bool IsNone(const ScenarioArg& arg) { return !arg.quoted && arg.text == "none"; }

ScenarioError DoesNotFit(const TypeDesc& type, const ScenarioArg& arg, std::string_view expected) {
    return ScenarioError::Malformed(fmt::format("{} does not fit a field of type {} (expected {})",
                                                QuotedText::Single(arg.text), type.Name(), expected));
}
} // namespace

bool ScenarioValue::NumbersMatch(double a, double b) {
    // The relative tolerance of an infinity is infinite: it would match every number.
    if (!std::isfinite(a) || !std::isfinite(b)) return a == b;
    const double diff = std::abs(a - b);
    // The absolute limit serves values near 0, where the relative one shrinks to nothing: 0 and
    // 5e-7 match. For larger values the relative one takes over: 1000 and 1000.05 differ by 0.05,
    // within the allowed 0.1, while 1000 and 1001 do not match.
    return diff <= 1e-6 || diff <= 1e-4 * std::max(std::abs(a), std::abs(b));
}

// "(1, 2, 3)", "1,2,3", "1 2 3" or "RGBA(1, 0, 0, 1)"; a colour may leave out its alpha.
bool ScenarioValue::ParseComponents(const std::string& text, std::size_t count, float* out) {
    std::string s = text;
    if (s.rfind("RGBA", 0) == 0) s = s.substr(4);
    for (char& c : s)
        if (c == '(' || c == ')' || c == ',') c = ' ';
    const char* p = s.c_str();
    std::size_t n = 0;
    while (true) {
        while (*p == ' ') ++p;
        if (!*p) break;
        char* end = nullptr;
        const double d = std::strtod(p, &end);
        // Refuses text that is not a number, and also one number too many, before it is written
        // past the end of out: "1,2,3" for a Vec2 stops at the 3.
        if (end == p || n == count) return false;
        out[n++] = static_cast<float>(d);
        p = end;
    }
    // With three of four numbers given, the last slot of out keeps what the caller put there.
    return n == count || (count == 4 && n == 3);
}

Value ScenarioValue::VectorValue(const TypeDesc& type, const ScenarioArg& arg) {
    // The 1 stands in for a fourth number left out: "1,0,0" as a colour becomes (1, 0, 0, 1).
    float c[4] = {0, 0, 0, 1};
    // An empty Value tells the caller that the text did not parse; CheckFits turns it into an
    // error.
    if (!ParseComponents(arg.text, ComponentCount(type.Kind()), c)) return {};
    switch (type.Kind()) {
    case FieldKind::Vec2: return Vec2(c[0], c[1]);
    case FieldKind::Vec3: return Vec3(c[0], c[1], c[2]);
    case FieldKind::Quat: return Quat(c[3], c[0], c[1], c[2]); // written x, y, z, w
    case FieldKind::Color: return Color{c[0], c[1], c[2], c[3]};
    default: return {};
    }
}

void ScenarioValue::CheckFits(const TypeDesc& type, const ScenarioArg& arg) {
    const FieldKind kind = type.Kind();
    if (IsNumeric(kind)) {
        if (!arg.IsNumber()) throw DoesNotFit(type, arg, "a number");
        // 3.0 is lexed as a float, so an Int field refuses it although its value is whole.
        if (kind == FieldKind::Int && !arg.IsInt()) throw DoesNotFit(type, arg, "a whole number");
    } else if (kind == FieldKind::Bool) {
        if (!arg.IsBool()) throw DoesNotFit(type, arg, "true or false");
    } else if (kind == FieldKind::Enum) {
        const EnumInfo* info = type.Enum();
        int value = 0;
        // A whole number must be a value the enum has a name for, and a word must be one of its
        // names. Without an EnumInfo any int passes and no word does.
        const bool known =
            arg.IsInt() ? (!info || info->NameOf(std::get<int>(arg.value))) : (info && info->ValueOf(arg.text, value));
        if (!known) {
            std::string names;
            // Lists the choices for the message; for ProbeMode that reads "Idle (0), Busy (1),
            // Done (2)".
            if (info)
                for (const auto& [n, v] : info->values)
                    names += fmt::format("{}{} ({})", names.empty() ? "" : ", ", n, v);
            throw DoesNotFit(type, arg, names.empty() ? "a value" : names);
        }
    } else if (ComponentCount(kind) > 0) {
        if (std::holds_alternative<std::monostate>(VectorValue(type, arg)))
            throw DoesNotFit(type, arg, fmt::format("{} numbers, as \"(1, 2, 3)\"", ComponentCount(kind)));
    } else if (IsReference(kind)) {
        // Parsed only for the errors it may throw; the object itself is looked up later, in
        // Matches or ToFieldValue.
        if (!IsNone(arg)) Target::Parse(arg.text);
    } else if (kind == FieldKind::AssetRef) {
        // an asset path, or none
    } else if (kind != FieldKind::Text) {
        throw ScenarioError::Malformed(fmt::format("a {} field cannot be given as one value", type.Name()));
    }
}

// The kind in type decides which alternative of actual is read, so the two must belong together:
// std::get throws on a mismatch. The argument should have passed CheckFits for the same type,
// since a vector text that does not parse would leave the zeros in y to be compared.
bool ScenarioValue::Matches(const TypeDesc& type, const Value& actual, const ScenarioArg& expected,
                            const Engine& engine) {
    const FieldKind kind = type.Kind();
    double a = 0;
    if (IsNumeric(kind) || kind == FieldKind::Bool) {
        if (kind == FieldKind::Bool)
            return expected.IsBool() && std::get<bool>(actual) == std::get<bool>(expected.value);
        return expected.IsNumber() && TryGetNumber(actual, a) && NumbersMatch(a, expected.Number());
    }
    if (kind == FieldKind::Text) return std::get<std::string>(actual) == expected.text;
    if (kind == FieldKind::Enum) {
        const int value = std::get<int>(actual);
        if (expected.IsInt()) return value == std::get<int>(expected.value);
        int named = 0;
        return type.Enum() && type.Enum()->ValueOf(expected.text, named) && named == value;
    }
    if (const std::size_t n = ComponentCount(kind)) {
        const Value want = VectorValue(type, expected);
        // Unpacks in the order x, y, z, w, the same order scripts write, although Quat's
        // constructor takes w first.
        auto components = [](const Value& v, float* out) {
            if (auto p = std::get_if<Vec2>(&v))
                out[0] = p->x, out[1] = p->y;
            else if (auto p3 = std::get_if<Vec3>(&v))
                out[0] = p3->x, out[1] = p3->y, out[2] = p3->z;
            else if (auto q = std::get_if<Quat>(&v))
                out[0] = q->x, out[1] = q->y, out[2] = q->z, out[3] = q->w;
            else if (auto c = std::get_if<Color>(&v))
                out[0] = c->r, out[1] = c->g, out[2] = c->b, out[3] = c->a;
        };
        float x[4] = {}, y[4] = {};
        components(actual, x);
        components(want, y);
        for (std::size_t i = 0; i < n; ++i)
            if (!NumbersMatch(x[i], y[i])) return false;
        return true;
    }
    if (IsReference(kind)) {
        GameObject* held = ObjectOf(actual);
        if (IsNone(expected)) return held == nullptr;
        // Both reference kinds are compared by game object. Testing held first keeps an empty
        // reference from matching a target that finds nothing, where both sides would be null.
        return held && held == Target::Parse(expected.text).Find(engine);
    }
    if (kind == FieldKind::AssetRef) {
        const auto* handle = std::get_if<ObjectValue>(&actual);
        const auto* asset = handle ? dynamic_cast<const Asset*>(ObjectRegistry::Get(handle->handle)) : nullptr;
        // A value that is no handle, or whose handle gives no Asset, counts as none. Paths must be
        // equal character for character.
        return IsNone(expected) ? asset == nullptr : asset && asset->Path() == expected.text;
    }
    return false;
}

std::string ScenarioValue::Describe(const TypeDesc& type, const Value& actual) {
    switch (type.Kind()) {
    case FieldKind::Text: return QuotedText::Double(std::get<std::string>(actual));
    case FieldKind::Enum: {
        const int value = std::get<int>(actual);
        const std::string* name = type.Enum() ? type.Enum()->NameOf(value) : nullptr;
        // A value the enum has no name for is shown as the bare number.
        return name ? fmt::format("{} ({})", *name, value) : std::to_string(value);
    }
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
        const GameObject* held = ObjectOf(actual);
        return held ? QuotedText::Single(held->Name()) : "none";
    }
    case FieldKind::AssetRef: {
        const auto* handle = std::get_if<ObjectValue>(&actual);
        const auto* asset = handle ? dynamic_cast<const Asset*>(ObjectRegistry::Get(handle->handle)) : nullptr;
        return asset ? QuotedText::Double(asset->Path()) : "none";
    }
    default: return ToText(actual);
    }
}

Value ScenarioValue::ToFieldValue(const TypeDesc& type, const ScenarioArg& arg, const Engine& engine) {
    const FieldKind kind = type.Kind();
    if (kind == FieldKind::Text) return arg.text;
    if (ComponentCount(kind) > 0) return VectorValue(type, arg);
    if (kind == FieldKind::AssetRef) {
        // An empty Value stands for "no object", here and for references below.
        if (IsNone(arg)) return std::monostate{};
        throw ScenarioError::Malformed("set: asset fields are set by the scene file, not by a script");
    }
    // Numbers, booleans and enumerations go on just as they were lexed: an enum name is still text
    // at this point, and a 2 meant for a float field is still an int.
    if (!IsReference(kind)) return arg.value;
    if (IsNone(arg)) return std::monostate{};
    GameObject* object = Target::Parse(arg.text).Find(engine);
    if (!object) throw ScenarioError::Failed("an object " + arg.text, "none");
    if (kind == FieldKind::ObjectRef) return ObjectValue{object->GetHandle()};
    const ClassInfo* wanted = type.Class();
    // Takes the first component, in the order of Components, whose class IsA the wanted one. If
    // the object has none, the error names the type and the object.
    for (const auto& c : object->Components())
        if (wanted && c->Class().IsA(*wanted)) return ObjectValue{c->GetHandle()};
    throw ScenarioError::Failed(fmt::format("a {} on {}", type.Name(), QuotedText::Single(object->Name())), "none");
}

} // namespace pv::app
