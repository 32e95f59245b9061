/*
 * Draws the mini-map panel and its marker squares in reference-screen units, scaled to the window.
 * Draw lays down frame, background and markers in that order, later ones on top, and asks Place
 * where each marker falls. Without a player or visible markers it returns before touching the
 * batch.
 */
#include "app/player/MiniMap.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "app/player/QuadBatch.h"
#include "app/player/UiRenderer.h"
#include "platform/engine/Engine.h"
#include "platform/kit/MiniMapMarker.h"

namespace pv::app {

namespace {
constexpr Color kBackground{0.05f, 0.08f, 0.1f, 0.6f};
constexpr Color kFrame{1, 1, 1, 0.5f};
constexpr float kFrameWidth = 2;
} // namespace

bool MiniMap::Place(Vec3 world, Vec3 centre, Vec2& onPanel) {
    // World height is ignored. A marker 20 m east and 10 m south of the centre has offset (0.5,
    // -0.25) and lands at (151, 591.5), the panel's centre being (106, 614) and its half size 90.
    // An offset of exactly 1 still counts as inside.
    const Vec2 offset = Vec2(world.x - centre.x, world.z - centre.z) / kRange; // -1..1 inside
    if (std::abs(offset.x) > 1 || std::abs(offset.y) > 1) return false;
    onPanel = kPanel.Center() + offset * (kPanel.Size() * 0.5f);
    return true;
}

void MiniMap::Draw(const Engine& engine, QuadBatch& batch, UiRenderer& ui, Vec2 window) {
    const GameObject* player = engine.FindWithTag("Player");
    if (!player) return;
    const std::vector<const MiniMapMarker*> markers = MiniMapMarker::Drawn(engine);
    if (markers.empty()) return;
    const Vec2 scale = window / kReferenceScreen;
    auto onScreen = [&](UiRect r) { return UiRect{r.min * scale, r.max * scale}; };
    batch.Begin(glm::ortho(0.0f, window.x, 0.0f, window.y));
    ui.FillRect(onScreen({kPanel.min - kFrameWidth, kPanel.max + kFrameWidth}), kFrame);
    ui.FillRect(onScreen(kPanel), kBackground);
    const Vec3 centre = player->GetTransform().Position();
    const MiniMapMarker* own = nullptr;
    auto dot = [&](const MiniMapMarker& marker) {
        Vec2 at;
        if (!Place(marker.Position(), centre, at)) return;
        // Sizes below 1 are raised to 1, so a marker of size 0 still shows.
        const float half = std::max(marker.size, 1.0f) / 2;
        ui.FillRect(onScreen({at - half, at + half}), marker.color);
    };
    for (const MiniMapMarker* marker : markers) {
        if (&marker->GetGameObject() == player)
            own = marker;
        else
            dot(*marker);
    }
    if (own) dot(*own);
    batch.Flush();
}

} // namespace pv::app
