#pragma once
#include <cstdint>
#include <functional>
#include <optional>

#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"
#include "platform/kit/KitHooks.h"

namespace pv {

class Engine;
class GameObject;

/// What a bullet hit first.
struct ShotHit {
    GameObject* object = nullptr; ///< the object whose collider was hit
    Vec3 point{0, 0, 0};
};

/// Whether nothing solid stands between `from` and `to`; colliders of `viewer` and `target` (and
/// their children) do not block.
using LineOfSightCheck = std::function<bool(Vec3 from, Vec3 to, const GameObject& viewer, const GameObject& target)>;
/// The first thing a shot from `origin` along the unit `direction` hits within `range`, skipping
/// the shooter's own colliders.
using ShotCast =
    std::function<std::optional<ShotHit>(Vec3 origin, Vec3 direction, float range, const GameObject& shooter)>;

/// The kit's link to the game and to the world: the game's hooks, and the two world queries the
/// AI and the weapons use. One per engine; components reach it through their engine. Queries left
/// unset fall back to the physics world's ray casts.
class KitService final : public EngineService {
public:
    /// The layer of bodies that sight and shots pass through (dead soldiers are moved to it).
    static constexpr int kIgnoreRaysLayer = 2;

    KitHooks hooks;
    /// Layers that block sight and take shots, for the physics ray casts.
    std::uint32_t rayLayerMask = ~(1u << kIgnoreRaysLayer);
    /// Overrides the line-of-sight query (tests, tools); unset: physics ray cast.
    LineOfSightCheck lineOfSight;
    /// Overrides the shot query (tests, tools); unset: physics ray cast.
    ShotCast shotCast;

    /// The engine's kit service, added on first use.
    static KitService& Of(Engine& engine);
    /// Installs the game's hooks (replacing earlier ones).
    static void InstallHooks(Engine& engine, KitHooks hooks);

    // What the kit's components call; each is safe when the hook is unset.
    static bool IsGamePaused(Engine& engine);
    static void ReportEnemyKilled(Engine& engine);
    static void ReportPlayerDied(Engine& engine, float failDelaySeconds);
    static void Explode(Engine& engine, GameObject& object);
    static bool HasLineOfSight(Engine& engine, Vec3 from, Vec3 to, const GameObject& viewer, const GameObject& target);
    static std::optional<ShotHit> CastShot(Engine& engine, Vec3 origin, Vec3 direction, float range,
                                           const GameObject& shooter);
};

} // namespace pv
