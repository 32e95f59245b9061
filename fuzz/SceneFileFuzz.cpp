// The scene loader on arbitrary text: every input is either a scene or one error line.
#include <memory>
#include <string>
#include <string_view>

#include "app/GameSetup.h"
#include "fuzz/FuzzInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/Scene.h"
#include "platform/engine/scene/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // One engine for the whole run, set up as the game sets one up: every class the game registers.
    static pv::Engine* engine = [] {
        auto* e = new pv::Engine();
        pv::app::GameSetup::RegisterClasses(*e);
        return e;
    }();
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<pv::Scene> scene = pv::SceneLoader::ParseText(*engine, text, "scenes/fuzz.json", error);
    if (!scene && (error.empty() || error.find('\n') != std::string::npos)) __builtin_trap(); // one line, always
    return 0;
}
