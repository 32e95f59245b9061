/*
 * Holds the layer relation as one 32-bit row per layer, writes both rows of a pair together, and
 * counts changes so that bodies can tell when their filter is stale.
 */
#include "platform/engine/physics/LayerMatrix.h"

namespace pv {

LayerMatrix::LayerMatrix() { masks_.fill(kAllLayers); }

bool LayerMatrix::Collides(int a, int b) const {
    return IsValidLayer(a) && IsValidLayer(b) && (masks_[static_cast<std::size_t>(a)] & Bit(b)) != 0;
}

void LayerMatrix::SetCollides(int a, int b, bool collides) {
    // Setting an unchanged value leaves the version alone, which spares re-inserting bodies.
    if (!IsValidLayer(a) || !IsValidLayer(b) || Collides(a, b) == collides) return;
    auto& ma = masks_[static_cast<std::size_t>(a)];
    auto& mb = masks_[static_cast<std::size_t>(b)];
    if (collides) {
        ma |= Bit(b);
        mb |= Bit(a);
    } else {
        ma &= ~Bit(b);
        mb &= ~Bit(a);
    }
    ++version_;
}

std::uint32_t LayerMatrix::MaskFor(int layer) const {
    return IsValidLayer(layer) ? masks_[static_cast<std::size_t>(layer)] : 0u;
}

} // namespace pv
