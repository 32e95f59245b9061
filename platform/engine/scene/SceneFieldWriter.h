#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/reflection/ClassInfo.h"
#include "platform/engine/scene/SceneIdTable.h"
#include "platform/engine/scene/SceneJson.h"

namespace pv {

class Component;
class Engine;
class GameObject;

/// Writes the JSON values of a scene file into reflected fields: scalars, vectors, rotations,
/// colours, enumerations by name or value, references by id, assets by path, arrays and records.
/// A value that does not fit throws FieldTypeError("field a.b[2]: expected ..., found ...").
class SceneFieldWriter {
public:
    SceneFieldWriter(Engine& engine, const SceneIdTable& ids) : engine_(engine), ids_(ids) {}

    /// Sets one field of an instance (the Component* of a component, or a record) from its value.
    void Write(void* instance, const FieldInfo& field, SceneJson value);
    /// Converts a value of a scalar, vector, rotation, colour or reference type, named `what` in messages.
    Value Read(std::string_view what, const TypeDesc& type, SceneJson value);

    // The quick forms below set or read what fits and say false for anything else, without a
    // message: the caller then goes through Write or Read, which give the message. A file that
    // loads is thus set without building a field's path or a converted value for each field.

    /// Sets a field of a kind without references (numbers, flags, texts, vectors, rotations,
    /// colours, and arrays of them) at its address.
    static bool TryWritePlain(void* address, const TypeDesc& type, SceneJson value);
    /// A vector3 as a transform's position or scale.
    static bool TryReadVec3(SceneJson value, Vec3& out);
    /// A rotation (Euler degrees or a quaternion), normalised.
    static bool TryReadRotation(SceneJson value, Quat& out);
    /// The id a reference value ({"ref": "id"}) names; false for any other value.
    static bool TryRefId(SceneJson value, std::string_view& id);

private:
    struct PathPart {
        std::string_view name; ///< empty for an array element
        std::size_t index = 0;
    };

    void WriteInto(void* address, const TypeDesc& type, SceneJson value);
    void WriteArray(void* address, const TypeDesc& type, SceneJson value);
    void WriteRecord(void* address, const TypeDesc& type, SceneJson value);
    void WriteField(void* instance, const FieldInfo& field, SceneJson value);
    Value ToValue(const TypeDesc& type, SceneJson value) const;
    Value ToNumberArray(const TypeDesc& type, SceneJson value) const;
    /// The numbers of a vector, rotation or colour when their count fits and each is finite.
    static bool TryNumbers(FieldKind kind, SceneJson value, float (&v)[4], std::size_t& count);
    Value ToEnum(const TypeDesc& type, SceneJson value) const;
    /// The handle a reference value names, checked against the field's type; empty for null.
    Handle ObjectRefHandle(const TypeDesc& type, SceneJson value) const;
    Handle ComponentRefHandle(const TypeDesc& type, SceneJson value) const;
    Value ToAsset(const TypeDesc& type, SceneJson value) const;
    const SceneTarget& Lookup(const TypeDesc& type, SceneJson value) const;

    [[noreturn]] void Fail(std::string_view what) const;
    [[noreturn]] void Mismatch(std::string_view expected, SceneJson found) const;
    std::string Path() const;

    Engine& engine_;
    const SceneIdTable& ids_;
    std::vector<PathPart> path_;
};

} // namespace pv
