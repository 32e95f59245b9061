#pragma once
#include <memory>
#include <string>

#include "platform/engine/animation/WrapMode.h"
#include "platform/engine/files/Asset.h"

namespace pv {

class Engine;

/// A recorded animation, as far as playback needs it: its name, length and wrap mode.
class AnimationClip final : public Asset {
public:
    std::string name;
    float length = 1; ///< seconds
    float frameRate = 60;
    WrapMode wrapMode = WrapMode::Default;

    static std::unique_ptr<AnimationClip> Make(std::string name, float length, WrapMode wrap = WrapMode::Default);
    /// The asset loader: a JSON file {"name", "length", "frameRate", "wrapMode"} under the data folder.
    static std::unique_ptr<AnimationClip> Load(Engine& engine, const std::string& path);
};

} // namespace pv
