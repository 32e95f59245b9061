#pragma once
#include <optional>
#include <string>

#include "platform/engine/Math.h"

namespace pv::app {

/// The lines a recorded session is written in, frame-exact where `key` and `hold` are not:
///   key-down NAME / key-up NAME    the key goes down (up) at the next frame's sample, and stays
///   expect position TARGET X,Y,Z   the object's world position, each number as numbers compare
/// With `pointer X Y` and `look DX DY`, fed once before the frame they belong to, and `frames N`
/// between, they replay a session's input frame for frame.
/// (Registered by ScenarioCommands::RegisterReplay.)
class ReplayCommands {
public:
    /// "(1, 2, 3)", "1,2,3" or "1 2 3".
    static std::optional<Vec3> ParsePosition(const std::string& text);
};

} // namespace pv::app
