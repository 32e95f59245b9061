/*
 * Loads the gameplay scene, switches on one level and works out a camera that shows it from above.
 * Prepare runs the steps: LevelRoot finds the level's root object, ActivateAll switches on its
 * tree, AddSubtree gathers ground bounds and marker positions, and the bounds set the view. A
 * failure leaves its reason in the error string. The objects stay switched on afterwards.
 */
#include "app/player/LevelOverview.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>

#include "missions/ObjectiveHandler.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/MeshRenderer.h"

namespace pv::app {

namespace {
constexpr float kMargin = 8; ///< metres around what the level holds
constexpr float kMinHalfSize = 20;
constexpr float kEyeHeight = 300;
constexpr Color kBackground{0.12f, 0.14f, 0.16f, 1};

// Ground rectangle, with world z held in y. It starts inside out, min above max, so the first Add
// sets both corners and Empty holds until then.
struct Bounds {
    Vec2 min{std::numeric_limits<float>::max()};
    Vec2 max{std::numeric_limits<float>::lowest()};
    void Add(Vec3 p) {
        min = glm::min(min, Vec2(p.x, p.z));
        max = glm::max(max, Vec2(p.x, p.z));
    }
    bool Empty() const { return min.x > max.x; }
};

// Objects with no components and no children: the places objectives spawn at.
bool IsMarker(const Transform& t) {
    for (const auto& component : t.GetGameObject().Components())
        if (component.get() != &t) return false;
    return t.ChildCount() == 0;
}

void AddSubtree(const Transform& t, Bounds& bounds, std::vector<Vec3>& spawnPoints) {
    const GameObject& object = t.GetGameObject();
    // A group without a mesh of its own adds no point, so its pivot does not stretch the frame.
    // Positions count here, not mesh sizes.
    if (object.Get<MeshRenderer>() || t.ChildCount() == 0) bounds.Add(t.Position());
    if (IsMarker(t)) spawnPoints.push_back(t.Position());
    for (const Transform* child : t.Children()) AddSubtree(*child, bounds, spawnPoints);
}
} // namespace

void LevelOverview::ActivateAll(GameObject& object) {
    object.SetActive(true);
    for (Transform* child : object.GetTransform().Children()) ActivateAll(child->GetGameObject());
}

GameObject* LevelOverview::LevelRoot(Engine& engine, int level, std::string& error) {
    int authored = level;
    if (const ObjectiveHandler* handler = engine.FindComponent<ObjectiveHandler>(true)) {
        const auto& order = handler->LevelsOrder;
        if (level >= static_cast<int>(order.size()) && !order.empty()) {
            error = fmt::format("--overview {}: the gameplay scene has levels 0 to {}", level, order.size() - 1);
            return nullptr;
        }
        // With an order of {4, 2, 7}, level 2 looks for "Level 7" and level 3 is refused above;
        // without a handler or an order the number is used as given.
        if (!order.empty()) authored = order[static_cast<std::size_t>(level)];
    }
    const std::string name = fmt::format("Level {}", authored);
    for (const Scene* scene : engine.LoadedScenes()) {
        if (!scene) continue;
        for (Transform* root : scene->Roots())
            if (root->GetGameObject().Name() == name) return &root->GetGameObject();
    }
    error = fmt::format("--overview {}: the gameplay scene has no object '{}'", level, name);
    return nullptr;
}

std::optional<LevelOverview::Picture> LevelOverview::Prepare(Engine& engine, int level, glm::ivec2 size,
                                                             std::string& error) {
    if (!engine.Scenes().LoadNow(kGameplayScene, error)) {
        error = fmt::format("--overview: {}", error);
        return std::nullopt;
    }
    GameObject* root = LevelRoot(engine, level, error);
    if (!root) return std::nullopt;
    ActivateAll(*root);
    Bounds bounds;
    Picture picture;
    AddSubtree(root->GetTransform(), bounds, picture.spawnPoints);
    if (const GameObject* player = engine.FindWithTag("Player")) bounds.Add(player->GetTransform().Position());
    if (bounds.Empty()) bounds.Add({0, 0, 0});
    const Vec2 centre = (bounds.min + bounds.max) * 0.5f;
    const Vec2 half = glm::max((bounds.max - bounds.min) * 0.5f + kMargin, Vec2(kMinHalfSize));
    const float aspect = size.y > 0 ? static_cast<float>(size.x) / static_cast<float>(size.y) : 1.0f;
    // The larger need wins, so both axes fit. Bounds of 60 by 30 metres give half sizes 38 and 23
    // with the margin; at aspect 2 the height needs max(23, 19) = 23 and the half width becomes
    // 46.
    const float halfHeight = std::max(half.y, half.x / aspect);

    // Looking straight down, as a camera pitched 90 degrees sees it: +X right, +Z up the picture.
    const glm::mat4 pose =
        glm::translate(glm::mat4(1.0f), {centre.x, kEyeHeight, centre.y}) * glm::mat4_cast(EulerToQuat({90, 0, 0}));
    SceneView& view = picture.view;
    // The pose looks along its +Z while GL's view space looks along -Z, hence the z flip. It makes
    // the view a mirror, which SceneRenderer::DrawMeshes allows for when it picks the front face.
    view.view = glm::scale(glm::mat4(1.0f), {1, 1, -1}) * glm::inverse(pose);
    // Depth 1 to 400 below the eye at 300 covers world heights from 299 down to -100.
    view.projection =
        glm::ortho(-halfHeight * aspect, halfHeight * aspect, -halfHeight, halfHeight, 1.0f, kEyeHeight + 100);
    view.eye = {centre.x, kEyeHeight, centre.y};
    view.background = kBackground;
    return picture;
}

} // namespace pv::app
