/*
 * Passes the kit's reports to the game's hooks and answers its sight and shot queries. Each query
 * tries the installed override first, then casts a ray in the physics world, and without a world
 * gives the answer of empty space. Both queries share one layer mask and one search for the first
 * hit outside the asking object, so sight and bullets are stopped by the same layers.
 */
#include "platform/kit/KitService.h"

#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/physics/PhysicsWorld.h"

namespace pv {

namespace {

bool IsPartOf(const GameObject& object, const GameObject& root) {
    return object.GetTransform().IsChildOf(root.GetTransform());
}

// Without a service the mask matches the field's default: every layer except 2.
std::uint32_t RayMask(const KitService* kit) { return kit ? kit->rayLayerMask : ~(1u << KitService::kIgnoreRaysLayer); }

// The first thing along the ray that is not part of `ignored`.
const RaycastHit* FirstHitOutside(const std::vector<RaycastHit>& hits, const GameObject& ignored) {
    // Returns the first match, so the hits must come ordered from near to far. Hits whose object
    // no longer exists are passed over.
    for (const RaycastHit& hit : hits) {
        const GameObject* object = hit.gameObject.Get();
        if (object && !IsPartOf(*object, ignored)) return &hit;
    }
    return nullptr;
}

} // namespace

KitService& KitService::Of(Engine& engine) {
    if (KitService* existing = engine.Service<KitService>()) return *existing;
    return engine.AddService(std::make_unique<KitService>());
}

// Replaces the whole set: a hook left empty in the new one is unset even if it was installed
// before.
void KitService::InstallHooks(Engine& engine, KitHooks newHooks) { Of(engine).hooks = std::move(newHooks); }

// The helpers below only look the service up: adding one here could happen in the middle of the
// engine's walk over its services (a contact callback), so only Of() and InstallHooks() add it.

bool KitService::IsGamePaused(Engine& engine) {
    const KitService* kit = engine.Service<KitService>();
    // No service or no hook means not paused.
    return kit && kit->hooks.isGamePaused && kit->hooks.isGamePaused();
}

void KitService::ReportEnemyKilled(Engine& engine) {
    const KitService* kit = engine.Service<KitService>();
    if (kit && kit->hooks.enemyKilled) kit->hooks.enemyKilled();
}

void KitService::ReportPlayerDied(Engine& engine, float failDelaySeconds) {
    const KitService* kit = engine.Service<KitService>();
    if (kit && kit->hooks.failMissionAfter) kit->hooks.failMissionAfter(failDelaySeconds);
}

void KitService::Explode(Engine& engine, GameObject& object) {
    const KitService* kit = engine.Service<KitService>();
    if (kit && kit->hooks.explode) kit->hooks.explode(object);
}

bool KitService::HasLineOfSight(Engine& engine, Vec3 from, Vec3 to, const GameObject& viewer,
                                const GameObject& target) {
    const KitService* kit = engine.Service<KitService>();
    if (kit && kit->lineOfSight) return kit->lineOfSight(from, to, viewer, target);
    const PhysicsWorld* world = engine.Service<PhysicsWorld>();
    if (!world) return true; // no world to block the view
    const Vec3 path = to - from;
    const float distance = glm::length(path);
    // Points this close give no usable ray direction, and nothing fits between them.
    if (distance < 1e-4f) return true;
    const auto hits = world->RaycastAll(from, path, distance, RayMask(kit));
    const RaycastHit* first = FirstHitOutside(hits, viewer);
    // The target's own collider may be the first hit and does not block. With a wall at 5 units
    // and the target at 8, the wall comes first and the view is blocked. The object can be
    // dereferenced because FirstHitOutside returns only hits that have one.
    return !first || IsPartOf(*first->gameObject, target);
}

std::optional<ShotHit> KitService::CastShot(Engine& engine, Vec3 origin, Vec3 direction, float range,
                                            const GameObject& shooter) {
    const KitService* kit = engine.Service<KitService>();
    // An override's answer is final, even when it reports no hit.
    if (kit && kit->shotCast) return kit->shotCast(origin, direction, range, shooter);
    const PhysicsWorld* world = engine.Service<PhysicsWorld>();
    if (!world) return std::nullopt; // no world, nothing to hit
    // The shooter's own colliders may be on the ray, so all hits are fetched and those are skipped
    // afterwards.
    const auto hits = world->RaycastAll(origin, direction, range, RayMask(kit));
    if (const RaycastHit* first = FirstHitOutside(hits, shooter)) return ShotHit{first->gameObject.Get(), first->point};
    return std::nullopt;
}

} // namespace pv
