/*
 * Turns field accessors into byte offsets by calling them on one instance. A first pass, base
 * class first, sorts the fields into stored slots, reference slots and properties; a second builds
 * the list that is searched by name. The reference test walks element and record types recursively
 * to decide which slots may hold a scene reference.
 */
#include "platform/engine/reflection/FieldLayout.h"

#include "platform/engine/reflection/ClassInfo.h"

namespace pv {

FieldLayout::FieldLayout(const ClassInfo& cls, void* instance) {
    cls.ForEachField([&](const FieldInfo& f) {
        if (f.IsProperty()) {
            if (f.name != "enabled") properties_.push_back(&f);
            return;
        }
        const bool isReference = f.type->Kind() == FieldKind::ObjectRef || f.type->Kind() == FieldKind::ComponentRef;
        const Slot slot{static_cast<char*>(f.access(instance)) - static_cast<char*>(instance), f.type,
                        f.type->PlainSize(), isReference};
        fields_.push_back(slot);
        if (HoldsReferences(*f.type)) references_.push_back(slot);
    });
    // Goes from the derived class up, so the front-to-back search in Find meets a derived field
    // before a base field of the same name.
    for (const ClassInfo* c = &cls; c; c = c->base)
        for (const FieldInfo& f : c->fields) {
            Named named{f.name, &f, 0, HoldsReferences(*f.type), nullptr};
            if (!f.IsProperty()) named.offset = static_cast<char*>(f.access(instance)) - static_cast<char*>(instance);
            const TypeDesc* pointed = f.type->Kind() == FieldKind::Array ? f.type->Element() : f.type;
            if (pointed->Kind() == FieldKind::ComponentRef) named.referenced = pointed->Class();
            named_.push_back(named);
        }
}

bool FieldLayout::HoldsReferences(const TypeDesc& type, int depth) {
    // Ends the recursion for a record that holds an array of its own type.
    if (depth > 16) return false;
    switch (type.Kind()) {
    case FieldKind::ObjectRef:
    case FieldKind::ComponentRef: return true;
    case FieldKind::Array: return HoldsReferences(*type.Element(), depth + 1);
    case FieldKind::Record: {
        bool any = false;
        if (const ClassInfo* record = type.Class())
            record->ForEachField([&](const FieldInfo& f) { any = any || HoldsReferences(*f.type, depth + 1); });
        return any;
    }
    default: return false;
    }
}

} // namespace pv
