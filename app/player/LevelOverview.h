#pragma once
#include <optional>
#include <string>
#include <vector>

#include "app/player/SceneView.h"

namespace pv {
class Engine;
class GameObject;
} // namespace pv

namespace pv::app {

/// A picture of one level of the gameplay scene from straight above: the scene is loaded, the
/// level's root ("Level N", N the authored index of the level played at that place) is switched
/// on with everything under it (enemies, checkpoints, prisoners of every objective), and an
/// orthographic view, north (+Z) up and east (+X) right, frames the level and the player's start.
/// Drawn over the world: the mini-map markers (player, guards) as squares of their colours, and
/// the level's empty marker objects (where objectives spawn their enemies) as small grey squares.
class LevelOverview {
public:
    static constexpr const char* kGameplayScene = "PV_GamePlay";

    struct Picture {
        SceneView view;
        std::vector<Vec3> spawnPoints;
    };

    /// Loads and prepares the scene; what to draw, or nothing with the reason.
    static std::optional<Picture> Prepare(Engine& engine, int level, glm::ivec2 size, std::string& error);

private:
    static GameObject* LevelRoot(Engine& engine, int level, std::string& error);
    static void ActivateAll(GameObject& object);
};

} // namespace pv::app
