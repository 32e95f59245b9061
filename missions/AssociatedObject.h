#pragma once
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// One object of an objective: a scene object switched on when the objective starts, or, with a
/// template, a spawn marker for an enemy copy. Authored in the gameplay scene.
struct AssociatedObject {
    /// Removed when the game moves on (the copy destroyed, the scene object switched off); for kill
    /// objectives also what Pauseenemies/Resumeenemies hide and show.
    bool DisableOnNext = false;
    /// Enemy template; empty for a plain scene object.
    pv::Ref<pv::GameObject> Prefab;
    /// The scene object itself, or with a template the marker whose pose the copy takes.
    pv::Ref<pv::GameObject> AObject;
    /// The copy spawned from Prefab; empty until spawned (set at run time).
    pv::Ref<pv::GameObject> Instanced;

    static void Bind(pv::ClassBuilder<AssociatedObject>& c);
};
