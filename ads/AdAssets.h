#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/object/Ref.h"
#include "platform/engine/time/Routine.h"

namespace pv {
class Behaviour;
class Engine;
class GameObject;
} // namespace pv

/// The ad layer's files in the streaming-assets folder, under the folder named by "GameId", and
/// the picture loading its screens share.
class AdAssets {
public:
    /// streaming assets + "/" + the "GameId" value; file names are appended directly.
    static std::string Folder(pv::Engine& engine);
    /// How the web client is asked for a shipped file: a plain path on Android, a file URL elsewhere.
    static std::string Location(pv::Engine& engine, std::string_view fileName);
    static bool IsAndroid(pv::Engine& engine);

    /// Reads a picture through the web client into a new 512 x 512 texture, makes a sprite of all of
    /// it (centre pivot, 128 pixels per unit), enables the target's UI image and shows the sprite
    /// there. Prints "filenotfound" and the reason on failure. Runs on the owner: started with its
    /// StartRoutine, it ends with it. `loaded` (may be empty) runs after a success.
    static pv::Routine LoadPicture(pv::Engine& engine, std::string location, pv::Ref<pv::GameObject> target,
                                   std::function<void()> loaded = {});
};
