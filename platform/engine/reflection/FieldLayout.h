#pragma once

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace pv {

class ClassInfo;
class TypeDesc;
struct FieldInfo;

/// Where a class's bound fields sit in its instances. A field's place relative to the instance is
/// the same in every instance of the class, so it is read once, from the first instance a spawn
/// copies or a scene file sets; from then on copies are made and retargeted, and fields are set, by
/// offset, without each field's accessor.
class FieldLayout {
public:
    struct Slot {
        std::ptrdiff_t offset = 0;
        const TypeDesc* type = nullptr;
        std::size_t plainSize = 0; ///< copied as bytes when not 0 (see TypeDesc::PlainSize)
        bool isReference = false;  ///< an object or component reference itself
    };

    /// A field as a scene file names it: where it sits and what the loader needs to know of it.
    struct Named {
        std::string_view name;
        const FieldInfo* info = nullptr;
        std::ptrdiff_t offset = 0;             ///< direct fields only
        bool holdsReferences = false;          ///< see HoldsReferences
        const ClassInfo* referenced = nullptr; ///< the class a component reference (or array of them) points at
    };

    /// The layout of `cls`, read off `instance` (the record, or the Component* of a component).
    FieldLayout(const ClassInfo& cls, void* instance);

    /// Every field stored in the instance, base class fields first.
    std::span<const Slot> Fields() const { return fields_; }
    /// The fields that may hold a scene reference (directly, or in an array or record).
    std::span<const Slot> References() const { return references_; }
    /// Fields read and written through operations; "enabled" is left out, a copy sets it itself.
    std::span<const FieldInfo* const> Properties() const { return properties_; }

    /// A field by name, as ClassInfo::FindField finds it (a class's own fields before its base's).
    const Named* Find(std::string_view name) const {
        for (const Named& n : named_)
            if (n.name.size() == name.size() && n.name == name) return &n;
        return nullptr;
    }

    static void* At(void* instance, const Slot& slot) { return static_cast<char*>(instance) + slot.offset; }
    static const void* At(const void* instance, const Slot& slot) {
        return static_cast<const char*>(instance) + slot.offset;
    }

    /// True when a value of this type may hold a scene reference.
    static bool HoldsReferences(const TypeDesc& type, int depth = 0);

private:
    std::vector<Slot> fields_;
    std::vector<Slot> references_;
    std::vector<const FieldInfo*> properties_;
    std::vector<Named> named_;
};

} // namespace pv
