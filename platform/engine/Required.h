#pragma once
#include <string>
#include <string_view>

#include "platform/engine/object/Ref.h"

namespace pv {

/// The object a scene is authored to provide. A missing one is a broken scene: it throws the
/// engine's empty-reference error, which the engine's catch logs, instead of crashing the game.
template <class T>
T& Required(T* object, std::string_view what) {
    if (!object) throw EmptyRefError(std::string(what) + " is missing");
    return *object;
}

} // namespace pv
