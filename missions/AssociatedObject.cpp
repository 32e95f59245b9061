/*
 * Registers the four fields of an objective's object by name, including Instanced, which is filled
 * at run time.
 */
#include "missions/AssociatedObject.h"

void AssociatedObject::Bind(pv::ClassBuilder<AssociatedObject>& c) {
    c.Field("DisableOnNext", &AssociatedObject::DisableOnNext)
        .Field("Prefab", &AssociatedObject::Prefab)
        .Field("AObject", &AssociatedObject::AObject)
        .Field("Instanced", &AssociatedObject::Instanced);
}
