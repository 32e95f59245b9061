#pragma once

namespace pv {
class Engine;
}

namespace pv::app {

/// Whether the game is in play, as the window asks before it holds the pointer: the gameplay
/// scene's player controller is active, enabled and reads the input, the time scale is above 0,
/// and the gameplay manager, where there is one, is in Start. Menus, dialogs and the pause panel
/// are not play.
class PlayState {
public:
    static bool IsPlaying(const Engine& engine);
};

} // namespace pv::app
