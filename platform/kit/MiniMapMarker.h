#pragma once
#include <vector>

#include "platform/engine/Math.h"
#include "platform/engine/object/Component.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

class Engine;

/// A dot on the player's mini-map at its object's position. The enemy AI hides its marker when the
/// enemy dies; the mini-map draws only visible markers of active objects.
class MiniMapMarker : public Component {
public:
    bool visible = true;
    Color color{1, 0, 0, 1};
    /// Dot size in mini-map pixels.
    float size = 6;

    static void Bind(ClassBuilder<MiniMapMarker>& c);

    void Show() { visible = true; }
    void Hide() { visible = false; }
    /// World position of the dot.
    Vec3 Position() const;

    /// The markers the mini-map draws this frame, in hierarchy order.
    static std::vector<const MiniMapMarker*> Drawn(const Engine& engine);
};

} // namespace pv
