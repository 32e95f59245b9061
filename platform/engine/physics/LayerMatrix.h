#pragma once
#include <array>
#include <cstdint>

namespace pv {

/// Layer masks: bit n stands for object layer n (0..31).
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

/// Which object layers collide with which. Symmetric; every pair collides until told otherwise.
/// Triggers, contacts, the character controller's sweeps and rigid bodies all honour it.
class LayerMatrix {
public:
    static constexpr int kLayerCount = 32;

    LayerMatrix();

    bool Collides(int a, int b) const;
    /// Sets both (a, b) and (b, a); out-of-range layers are ignored.
    void SetCollides(int a, int b, bool collides);
    /// The layers that layer collides with, as a mask.
    std::uint32_t MaskFor(int layer) const;
    /// Bumped on every change, so that bodies know to refresh their filters.
    std::uint64_t Version() const { return version_; }

    static bool IsValidLayer(int layer) { return layer >= 0 && layer < kLayerCount; }
    static std::uint32_t Bit(int layer) { return IsValidLayer(layer) ? 1u << layer : 0u; }

private:
    std::array<std::uint32_t, kLayerCount> masks_{};
    std::uint64_t version_ = 0;
};

} // namespace pv
