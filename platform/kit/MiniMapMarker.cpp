#include "platform/kit/MiniMapMarker.h"

#include "platform/engine/Engine.h"

namespace pv {

void MiniMapMarker::Bind(ClassBuilder<MiniMapMarker>& c) {
    c.Field("visible", &MiniMapMarker::visible)
        .Field("color", &MiniMapMarker::color)
        .Field("size", &MiniMapMarker::size)
        .Method("Show", &MiniMapMarker::Show)
        .Method("Hide", &MiniMapMarker::Hide);
}

Vec3 MiniMapMarker::Position() const { return GetTransform().Position(); }

std::vector<const MiniMapMarker*> MiniMapMarker::Drawn(const Engine& engine) {
    std::vector<const MiniMapMarker*> drawn;
    for (const MiniMapMarker* marker : engine.FindComponents<MiniMapMarker>())
        if (marker->visible) drawn.push_back(marker);
    return drawn;
}

} // namespace pv
