/*
 * Stores the JSON values of a scene file in reflected fields, through a setter or straight at the
 * field's address. Write descends by kind: WriteField picks setter or address, WriteInto hands
 * arrays and records to their own loops, which come back for each element or member, and the other
 * kinds are converted first and then set. References are resolved through the shared id table, so
 * the ids they name must be in it by then. path_ follows the descent to give errors their place.
 * The static Try functions leave path_ alone and answer false instead of throwing.
 */
#include "platform/engine/scene/SceneFieldWriter.h"

#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"

namespace pv {

namespace {
// Arrays, records and references nest only as deep as the field types do; this bounds a hostile
// type graph all the same.
constexpr std::size_t kMaxFieldDepth = 32;

// Joins the names for the message of a refused value, as in "Red, Green, Blue".
std::string EnumChoices(const EnumInfo& e) {
    std::string names;
    for (const auto& [name, value] : e.values) names += (names.empty() ? "" : ", ") + name;
    return names;
}

std::string Describe(const SceneTarget& target) {
    if (target.component)
        return fmt::format("component {} of {}", target.component->Class().name,
                           QuotedText::Single(target.object->Name()));
    return fmt::format("object {}", QuotedText::Single(target.object->Name()));
}
} // namespace

// A throw leaves path_ as deep as the failure was, so it is emptied here and not only popped on
// the way out. What was stored before the throw stays stored: there is no rollback.
void SceneFieldWriter::Write(void* instance, const FieldInfo& field, SceneJson value) {
    path_.clear();
    WriteField(instance, field, value);
}

// Only converts, so arrays and records are refused here. path_ keeps a view of `what`, not a copy;
// the view is not used after the call, since the next Write or Read clears it first.
Value SceneFieldWriter::Read(std::string_view what, const TypeDesc& type, SceneJson value) {
    path_.clear();
    path_.push_back({what});
    return ToValue(type, value);
}

void SceneFieldWriter::WriteField(void* instance, const FieldInfo& field, SceneJson value) {
    // Tested before the push, so path_ never holds more than kMaxFieldDepth parts. Array levels
    // count as well as field names.
    if (path_.size() >= kMaxFieldDepth) Fail("values are nested too deeply");
    path_.push_back({field.name});
    if (field.IsProperty()) {
        const FieldKind kind = field.type->Kind();
        // ToValue makes no value for these two kinds. Without this test the message would claim
        // that an array was expected and an array was found.
        if (kind == FieldKind::Array || kind == FieldKind::Record)
            Fail("this property cannot be set from a scene file");
        const Value converted = ToValue(*field.type, value);
        try {
            // The setter may refuse a value that converted well. Its error knows nothing of the
            // file, so it is thrown again with the field's path in front.
            field.set(instance, converted);
        } catch (const FieldTypeError& e) {
            Fail(e.what());
        }
    } else {
        WriteInto(field.access(instance), *field.type, value);
    }
    path_.pop_back();
}

// The address must hold an object of the type described. Arrays, records and references are dealt
// with in the switch; what is left goes through a converted Value that the type itself stores.
void SceneFieldWriter::WriteInto(void* address, const TypeDesc& type, SceneJson value) {
    switch (type.Kind()) {
    case FieldKind::Array: return WriteArray(address, type, value);
    case FieldKind::Record: return WriteRecord(address, type, value);
    // The target's kind and class are checked here, so the handle goes straight into the field.
    case FieldKind::ObjectRef: Ref<Object>::HandleIn(address) = ObjectRefHandle(type, value); return;
    case FieldKind::ComponentRef: Ref<Object>::HandleIn(address) = ComponentRefHandle(type, value); return;
    default: break;
    }
    const Value converted = ToValue(type, value);
    try {
        type.Set(address, converted);
    } catch (const FieldTypeError& e) {
        Fail(e.what());
    }
}

// Replaces the whole array: its size becomes that of the JSON array, and an empty one empties the
// field.
void SceneFieldWriter::WriteArray(void* address, const TypeDesc& type, SceneJson value) {
    if (!value.IsArray()) Mismatch(type.Name(), value);
    if (path_.size() >= kMaxFieldDepth) Fail("values are nested too deeply");
    const TypeDesc& element = *type.Element();
    // Resizing comes before the loop because At gives the address of an element that must already
    // exist, and a later resize could move the elements.
    type.Resize(address, value.Size());
    std::size_t i = 0;
    // One part without a name serves all elements; only its index changes from one to the next.
    path_.push_back({});
    for (SceneJson item : value) {
        // Set before the element is written, so that an error inside it names the right place.
        // path_.back() is looked up afresh each time, as writing a nested value can grow path_ and
        // move its parts.
        path_.back().index = i;
        WriteInto(type.At(address, i), element, item);
        ++i;
    }
    path_.pop_back();
}

// Only the members present in the JSON are written, so the record's other fields keep the values
// they had. An unknown key is an error, which keeps a misspelt field name from passing unnoticed.
void SceneFieldWriter::WriteRecord(void* address, const TypeDesc& type, SceneJson value) {
    const ClassInfo* cls = type.Class();
    if (!cls) Fail(fmt::format("the record type {} is not registered", type.Name()));
    if (!value.IsObject()) Mismatch(fmt::format("a {} record (an object of its fields)", type.Name()), value);
    for (SceneJson member : value) {
        const FieldInfo* field = cls->FindField(member.Key());
        if (!field) Fail(fmt::format("{} has no field {}", cls->name, member.Key()));
        // The record's own address serves as the instance, so its fields may be properties, arrays
        // or further records like those at the top.
        WriteField(address, *field, member);
    }
}

// Checks the JSON kind strictly: no text is read as a number and no number as a bool. Mismatch
// does not return, so each path ends in a value or a throw.
Value SceneFieldWriter::ToValue(const TypeDesc& type, SceneJson value) const {
    switch (type.Kind()) {
    case FieldKind::Bool:
        if (!value.IsBool()) Mismatch("bool", value);
        return value.Bool();
    case FieldKind::Int: {
        std::int64_t i = 0;
        if (!value.TryGetInteger(i)) Mismatch("int", value);
        // Read as 64 bits and then narrowed, so 2147483648 is refused here and does not wrap to a
        // negative int.
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            Mismatch("int (a 32-bit integer)", value);
        return static_cast<int>(i);
    }
    case FieldKind::Float:
        if (!value.IsNumber()) Mismatch("float", value);
        // Tested as a double, before the cast: 1e39 is a fine double but has no finite float.
        if (std::abs(value.Number()) > std::numeric_limits<float>::max()) Mismatch("float (within its range)", value);
        return static_cast<float>(value.Number());
    case FieldKind::Double:
        if (!value.IsNumber()) Mismatch("double", value);
        return value.Number();
    case FieldKind::Text:
        if (!value.IsString()) Mismatch("text", value);
        return std::string(value.String());
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Quat:
    case FieldKind::Color: return ToNumberArray(type, value);
    case FieldKind::Enum: return ToEnum(type, value);
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: {
        const Handle handle =
            type.Kind() == FieldKind::ObjectRef ? ObjectRefHandle(type, value) : ComponentRefHandle(type, value);
        // A null reference arrives as a handle of index 0 and is passed on as the empty value, not
        // as an ObjectValue that names nothing.
        if (handle.index == 0) return std::monostate{};
        return ObjectValue{handle};
    }
    case FieldKind::AssetRef: return ToAsset(type, value);
    case FieldKind::Array:
    case FieldKind::Record: break;
    }
    Mismatch(type.Name(), value);
}

Value SceneFieldWriter::ToNumberArray(const TypeDesc& type, SceneJson value) const {
    const FieldKind kind = type.Kind();
    const char* expected = kind == FieldKind::Vec2   ? "vector2 ([x, y])"
                           : kind == FieldKind::Vec3 ? "vector3 ([x, y, z])"
                           : kind == FieldKind::Quat ? "rotation (Euler degrees [x, y, z] or quaternion [x, y, z, w])"
                                                     : "colour ([r, g, b] or [r, g, b, a], each 0..1)";
    // Anything but an array counts as 0 numbers, which fits no kind, so one test refuses both a
    // wrong type and a wrong length.
    const std::size_t n = value.IsArray() ? value.Size() : 0;
    const bool sizeFits = kind == FieldKind::Vec2 ? n == 2 : kind == FieldKind::Vec3 ? n == 3 : n == 3 || n == 4;
    if (!sizeFits) Mismatch(expected, value);
    // The fourth number starts at 1, so a colour given as [r, g, b] comes out opaque.
    float v[4] = {0, 0, 0, 1};
    std::size_t i = 0;
    for (SceneJson item : value) {
        // Finiteness is tested on the float that will be stored, not on the double it comes from.
        // The index in the message is added here because path_ has no part for single components.
        if (!item.IsNumber() || !std::isfinite(static_cast<float>(item.Number())))
            Fail(fmt::format("expected {}, found {} at [{}]", expected, item.Describe(), i));
        v[i++] = static_cast<float>(item.Number());
    }
    switch (kind) {
    case FieldKind::Vec2: return Vec2(v[0], v[1]);
    case FieldKind::Vec3: return Vec3(v[0], v[1], v[2]);
    case FieldKind::Quat: {
        // The count alone tells the two forms apart: three numbers are Euler degrees, four are a
        // quaternion.
        if (n == 3) return EulerToQuat(Vec3(v[0], v[1], v[2]));
        Quat q;
        // Set by name, so the file's x, y, z, w order does not hang on the order of a
        // constructor's arguments.
        q.x = v[0], q.y = v[1], q.z = v[2], q.w = v[3];
        const float length = glm::length(q);
        // A quaternion of almost no length has no direction to keep, and dividing by it would give
        // useless numbers. Others are scaled: [0, 0, 0, 2] is stored as [0, 0, 0, 1].
        if (!(length > 1e-6f)) Fail(fmt::format("expected {}, found a quaternion of length 0", expected));
        return q / length;
    }
    default:
        // Only the numbers given are checked; an alpha left out is the 1 set above.
        for (std::size_t c = 0; c < n; ++c)
            if (v[c] < 0 || v[c] > 1) Fail(fmt::format("expected {}, found {} at [{}]", expected, v[c], c));
        return Color{v[0], v[1], v[2], v[3]};
    }
}

// Applies the count and finiteness tests of ToNumberArray, so keep the two in step. On false, v
// may be partly filled and count is not set; entries beyond count keep what the caller put there.
bool SceneFieldWriter::TryNumbers(FieldKind kind, SceneJson value, float (&v)[4], std::size_t& count) {
    const std::size_t n = value.IsArray() ? value.Size() : 0;
    const bool sizeFits = kind == FieldKind::Vec2 ? n == 2 : kind == FieldKind::Vec3 ? n == 3 : n == 3 || n == 4;
    if (!sizeFits) return false;
    std::size_t i = 0;
    for (SceneJson item : value) {
        if (!item.IsNumber()) return false;
        const auto number = static_cast<float>(item.Number());
        if (!std::isfinite(number)) return false;
        v[i++] = number;
    }
    count = n;
    return true;
}

bool SceneFieldWriter::TryReadVec3(SceneJson value, Vec3& out) {
    float v[4] = {0, 0, 0, 1};
    std::size_t n = 0;
    if (!TryNumbers(FieldKind::Vec3, value, v, n)) return false;
    out = Vec3(v[0], v[1], v[2]);
    return true;
}

// Gives the same result as the Quat case of ToNumberArray; `out` is changed only when the answer
// is true.
bool SceneFieldWriter::TryReadRotation(SceneJson value, Quat& out) {
    float v[4] = {0, 0, 0, 1};
    std::size_t n = 0;
    if (!TryNumbers(FieldKind::Quat, value, v, n)) return false;
    if (n == 3) {
        out = EulerToQuat(Vec3(v[0], v[1], v[2]));
        return true;
    }
    Quat q;
    q.x = v[0], q.y = v[1], q.z = v[2], q.w = v[3];
    const float length = glm::length(q);
    if (!(length > 1e-6f)) return false;
    out = q / length;
    return true;
}

// The size is tested before begin() is read, so an empty object is never dereferenced. A null
// reference also gives false, and `id` is a view, not a copy.
bool SceneFieldWriter::TryRefId(SceneJson value, std::string_view& id) {
    if (!value.IsObject() || value.Size() != 1) return false;
    const SceneJson ref = *value.begin();
    if (!ref.IsString() || ref.Key() != "ref") return false;
    id = ref.String();
    return true;
}

// A value accepted here must be stored just as Write would store it, so a change to a check in
// ToValue belongs here too.
bool SceneFieldWriter::TryWritePlain(void* address, const TypeDesc& type, SceneJson value) {
    // Each kind is stored as the C++ type ClassDB gives it (see TypeDescs.h), checked as ToValue
    // checks it.
    switch (type.Kind()) {
    case FieldKind::Bool:
        if (!value.IsBool()) return false;
        *static_cast<bool*>(address) = value.Bool();
        return true;
    case FieldKind::Int: {
        std::int64_t i = 0;
        if (!value.TryGetInteger(i) || i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return false;
        *static_cast<int*>(address) = static_cast<int>(i);
        return true;
    }
    case FieldKind::Float:
        if (!value.IsNumber() || std::abs(value.Number()) > std::numeric_limits<float>::max()) return false;
        *static_cast<float*>(address) = static_cast<float>(value.Number());
        return true;
    case FieldKind::Double:
        if (!value.IsNumber()) return false;
        *static_cast<double*>(address) = value.Number();
        return true;
    case FieldKind::Text:
        if (!value.IsString()) return false;
        *static_cast<std::string*>(address) = value.String();
        return true;
    case FieldKind::Vec2:
    case FieldKind::Vec3:
    case FieldKind::Color: {
        float v[4] = {0, 0, 0, 1};
        std::size_t n = 0;
        if (!TryNumbers(type.Kind(), value, v, n)) return false;
        if (type.Kind() == FieldKind::Vec2) {
            *static_cast<Vec2*>(address) = Vec2(v[0], v[1]);
        } else if (type.Kind() == FieldKind::Vec3) {
            *static_cast<Vec3*>(address) = Vec3(v[0], v[1], v[2]);
        } else {
            // Checked before the store, so a refused colour leaves the field as it was.
            for (std::size_t c = 0; c < n; ++c)
                if (v[c] < 0 || v[c] > 1) return false;
            *static_cast<Color*>(address) = Color{v[0], v[1], v[2], v[3]};
        }
        return true;
    }
    case FieldKind::Quat: return TryReadRotation(value, *static_cast<Quat*>(address));
    case FieldKind::Array: {
        if (!value.IsArray()) return false;
        const TypeDesc& element = *type.Element();
        // When a later element does not fit, the array stays resized and partly written. That does
        // no harm if the caller goes on to Write, which sets the size and every element again or
        // throws.
        type.Resize(address, value.Size());
        std::size_t i = 0;
        for (SceneJson item : value)
            if (!TryWritePlain(type.At(address, i++), element, item)) return false;
        return true;
    }
    default: return false; // enumerations, records, references, assets
    }
}

// Takes a name or a number, but a number only if it belongs to a named value: with values 0 and 2,
// a 1 is refused.
Value SceneFieldWriter::ToEnum(const TypeDesc& type, SceneJson value) const {
    const EnumInfo* e = type.Enum();
    if (!e) Fail(fmt::format("the enumeration {} is not registered", type.Name()));
    int out = 0;
    if (value.IsString() && e->ValueOf(value.String(), out)) return out;
    std::int64_t i = 0;
    // The range is tested before the cast; otherwise 4294967296 could wrap to 0 and pass as the
    // name of that value.
    if (value.TryGetInteger(i) && i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() &&
        e->NameOf(static_cast<int>(i)))
        return static_cast<int>(i);
    Mismatch(fmt::format("{} ({})", e->name, EnumChoices(*e)), value);
}

// Find gives an absent value for anything but an object, so it may run before the IsObject test.
// The result refers to a record inside the id table and holds only while the table is unchanged.
const SceneTarget& SceneFieldWriter::Lookup(const TypeDesc& type, SceneJson value) const {
    const SceneJson ref = value.Find("ref");
    if (!value.IsObject() || value.Size() != 1 || !ref.IsString())
        Mismatch(fmt::format("a reference to {} ({{\"ref\": \"id\"}} or null)", type.Name()), value);
    const SceneTarget* target = ids_.Find(ref.String());
    if (!target)
        Fail(fmt::format("dangling reference: no object or component has the id {}", QuotedText::Single(ref.String())));
    return *target;
}

Handle SceneFieldWriter::ObjectRefHandle(const TypeDesc& type, SceneJson value) const {
    if (value.IsNull()) return {};
    const SceneTarget& target = Lookup(type, value);
    if (target.component)
        Fail(fmt::format("expected a reference to an object, found {}, the id of {}",
                         QuotedText::Single(value.Find("ref").String()), Describe(target)));
    return target.handle;
}

// The id may be that of a component, whose class must fit, or that of an object, which then stands
// for its first component of a fitting class. With two such components, only the component's own
// id can name the second.
Handle SceneFieldWriter::ComponentRefHandle(const TypeDesc& type, SceneJson value) const {
    if (value.IsNull()) return {};
    const ClassInfo* cls = type.Class();
    if (!cls) Fail("the referenced component class is not registered");
    const SceneTarget& target = Lookup(type, value);
    if (target.component) {
        // Uses the class kept in the target, so the component itself is visited only to describe
        // it in an error.
        if (!target.cls->IsA(*cls))
            Fail(fmt::format("expected a reference to {}, found {}", cls->name, Describe(target)));
        return target.handle;
    }
    for (const auto& component : target.object->Components())
        if (component->Class().IsA(*cls)) return component->GetHandle();
    Fail(fmt::format("expected a reference to {}, found {}, which has no {}", cls->name, Describe(target), cls->name));
}

// Loads the asset during the conversion, so a bad path is reported against the field that names
// it. Null clears the field, while an empty path is an error.
Value SceneFieldWriter::ToAsset(const TypeDesc& type, SceneJson value) const {
    if (value.IsNull()) return std::monostate{};
    if (!value.IsString() || value.String().empty())
        Mismatch(fmt::format("a {} asset (its path) or null", type.Name()), value);
    const ClassInfo* cls = type.Class();
    if (!cls) Fail("the asset class is not registered");
    std::string error;
    Asset* asset = engine_.Assets().Load(*cls, std::string(value.String()), &error);
    if (!asset) {
        // An error that already quotes the path is passed on as it is, so the message does not
        // name the path twice.
        if (error.find(value.String()) != std::string::npos) Fail(error);
        Fail(fmt::format("cannot load {} {}: {}", cls->name, QuotedText::Single(value.String()), error));
    }
    return ObjectValue{asset->GetHandle()};
}

// Built only when an error needs it. Parts a, b and a nameless one with index 2 give "a.b[2]": a
// dot goes before each name but the first, and none before an index.
std::string SceneFieldWriter::Path() const {
    std::string path;
    for (const PathPart& part : path_) {
        if (part.name.empty())
            path += fmt::format("[{}]", part.index);
        else
            path += (path.empty() ? "" : ".") + std::string(part.name);
    }
    return path;
}

void SceneFieldWriter::Fail(std::string_view what) const {
    throw FieldTypeError(fmt::format("field {}: {}", Path(), what));
}

void SceneFieldWriter::Mismatch(std::string_view expected, SceneJson found) const {
    Fail(fmt::format("expected {}, found {}", expected, found.Describe()));
}

} // namespace pv
