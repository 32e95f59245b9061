#pragma once
#include <functional>

namespace pv {

class GameObject;

/// What the character kit asks of the game it runs in. The game installs these once at start-up
/// (KitService::InstallHooks); an unset hook means "nothing to report" and "never paused", so the
/// kit also runs on its own, in tests and tools.
struct KitHooks {
    /// Whether play is paused (or over): enemy AI and character motors stand still while it is true.
    std::function<bool()> isGamePaused;
    /// A character with the enemy AI has died (called once per death).
    std::function<void()> enemyKilled;
    /// The player's character has died: the game should fail the mission after that many seconds
    /// of game time. The kit passes 3.
    std::function<void(float seconds)> failMissionAfter;
    /// An object tagged "explosive" or "MissionObj" ran out of health: the game blows it up.
    std::function<void(GameObject& object)> explode;
};

} // namespace pv
