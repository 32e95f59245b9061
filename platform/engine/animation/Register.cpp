/*
 * Makes the animation types known to a class database by name and gives an engine its
 * AnimationSystem. InstallAnimation runs the registration first, then looks for the service, so
 * both steps happen through one call.
 */
#include "platform/engine/animation/Register.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationSystem.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/animation/AnimatorParameter.h"
#include "platform/engine/animation/WrapMode.h"

namespace pv {

void RegisterAnimationClasses(ClassDB& db) {
    db.RegisterEnum<kWrapModeNames>("WrapMode");
    db.RegisterEnum<kAnimatorParameterTypeNames>("AnimatorParameterType");
    db.RegisterRecord<AnimatorParameter>("AnimatorParameter");
    db.RegisterAsset<AnimationClip>("AnimationClip", &AnimationClip::Load);
    db.Register<Animation>("Animation");
    db.Register<Animator>("Animator");
}

AnimationSystem& InstallAnimation(Engine& engine) {
    RegisterAnimationClasses(engine.Classes());
    // A repeated install returns the service already there, so references handed out earlier stay
    // the current ones.
    if (AnimationSystem* existing = engine.Service<AnimationSystem>()) return *existing;
    return engine.AddService(std::make_unique<AnimationSystem>(engine));
}

} // namespace pv
