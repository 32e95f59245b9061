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
