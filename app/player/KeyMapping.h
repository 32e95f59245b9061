#pragma once
#include <optional>

#include "platform/engine/input/KeyCode.h"

namespace pv::app {

/// The game's key for an SDL key: printable keys by their character (SDL and the game both use
/// the unshifted ASCII code), the rest by name; the Android back button is Escape. Nothing for a
/// key the game has no code for.
class KeyMapping {
public:
    static std::optional<KeyCode> FromSdl(int sdlKey);
    /// The game's pointer button for an SDL mouse button (1 left, 2 middle, 3 right).
    static std::optional<KeyCode> FromMouseButton(int button);
};

} // namespace pv::app
