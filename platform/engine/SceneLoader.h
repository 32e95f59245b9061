#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Scene.h"

namespace pv {

class Engine;

/// Reads scene files (JSON, see docs/scene-format.md) into scenes whose objects are built, their
/// fields set and references resolved, but not yet created: the scene manager attaches the scene
/// and brings it to life. A broken file gives null and one line naming the file, the object, the
/// component, the field and what was expected; nothing of it is kept.
class SceneLoader {
public:
    static std::unique_ptr<Scene> Parse(Engine& engine, const std::string& file, std::string& error);
    static std::unique_ptr<Scene> ParseText(Engine& engine, std::string_view text, const std::string& fileName,
                                            std::string& error);
    /// Reads and checks a file without keeping anything (`pvgame scene check FILE`).
    static bool Check(Engine& engine, const std::string& file, std::string& error);
};

} // namespace pv
