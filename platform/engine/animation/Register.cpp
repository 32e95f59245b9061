#include "platform/engine/animation/Register.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/animation/Animation.h"
#include "platform/engine/animation/AnimationSystem.h"
#include "platform/engine/animation/Animator.h"

namespace pv {

void RegisterAnimationClasses(ClassDB& db) {
    db.RegisterEnum<WrapMode>("WrapMode", {{"Default", 0}, {"Once", 1}, {"Loop", 2}, {"PingPong", 4}, {"ClampForever", 8}});
    db.RegisterEnum<AnimatorParameterType>("AnimatorParameterType", {{"Float", 1}, {"Int", 3}, {"Bool", 4}, {"Trigger", 9}});
    db.RegisterRecord<AnimatorParameter>("AnimatorParameter");
    db.RegisterAsset<AnimationClip>("AnimationClip", &AnimationClip::Load);
    db.Register<Animation>("Animation");
    db.Register<Animator>("Animator");
}

void RegisterAnimationClassesOnce(ClassDB& db) {
    if (!db.Find<Animation>()) RegisterAnimationClasses(db);
}

AnimationSystem& InstallAnimation(Engine& engine) {
    RegisterAnimationClassesOnce(engine.Classes());
    if (AnimationSystem* existing = engine.Service<AnimationSystem>()) return *existing;
    return engine.AddService(std::make_unique<AnimationSystem>(engine));
}

} // namespace pv
