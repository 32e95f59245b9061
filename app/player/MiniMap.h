#pragma once
#include "platform/engine/Math.h"
#include "platform/ui/UiRect.h"

namespace pv {
class Engine;
}

namespace pv::app {

class QuadBatch;
class UiRenderer;

/// The mini-map in the top-left corner while a player (the first active object tagged "Player")
/// and visible markers exist: north (+Z) up, centred on the player, kRange metres from the centre
/// to each edge; every visible marker is a square of its colour and size, the player's drawn last.
class MiniMap {
public:
    static constexpr float kRange = 40;
    /// The panel on the reference screen.
    static constexpr UiRect kPanel{{16, 720 - 16 - 180}, {16 + 180, 720 - 16}};

    static void Draw(const Engine& engine, QuadBatch& batch, UiRenderer& ui, Vec2 window);
    /// Where a world position lands on the reference screen for a map centred on `centre`;
    /// nothing when it lies outside the panel.
    static bool Place(Vec3 world, Vec3 centre, Vec2& onPanel);
};

} // namespace pv::app
