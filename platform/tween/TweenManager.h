#pragma once
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace pv {

class Engine;
class GameObject;
class Image;
class RectTransform;
class Transform;

/// Runs every tween once per frame, after the per-frame steps, in scaled time. Tweens end when they
/// complete, are killed, or their target's object (or the object that started them) is destroyed,
/// which a scene change does to every object it unloads.
class TweenManager final : public EngineService {
public:
    explicit TweenManager(Engine& engine) : engine_(engine) {}

    /// The image's colour to `to` over `duration` seconds.
    std::shared_ptr<Tween> ToColor(Image& image, Color to, float duration);
    /// The image's fill amount to `to` (0..1) over `duration` seconds.
    std::shared_ptr<Tween> ToFillAmount(Image& image, float to, float duration);
    /// The rect's anchored position to `to` over `duration` seconds.
    std::shared_ptr<Tween> ToAnchoredPosition(RectTransform& rect, Vec2 to, float duration);
    /// The transform's local scale to `to` over `duration` seconds.
    std::shared_ptr<Tween> ToScale(Transform& transform, Vec3 to, float duration);
    /// Any value: the target says how to read and write it.
    std::shared_ptr<Tween> Start(TweenTarget target, float duration);

    /// Kills every tween that animates the object or was started by it; returns how many.
    int KillTweensOf(const GameObject& object);
    /// Tweens still running or paused.
    std::size_t AliveCount() const;

    void OnAfterFrameSteps() override;

private:
    Engine& engine_;
    std::vector<std::shared_ptr<Tween>> tweens_;
};

} // namespace pv
