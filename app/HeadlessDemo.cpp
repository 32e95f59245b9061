#include "app/HeadlessDemo.h"

#include <ostream>
#include <string>

#include <fmt/format.h>

#include "app/HeadlessRunner.h"
#include "platform/engine/Engine.h"

namespace pv::app {

namespace {
const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "info";
}

// Prints the scene if it changed, then the log lines written since `printed` (the new scene's
// creation steps write theirs as it loads).
void Report(Engine& engine, std::size_t& printed, std::string& scene, std::ostream& out) {
    const SceneManager& scenes = engine.Scenes();
    if (scenes.ActiveName() != scene) {
        scene = scenes.ActiveName();
        out << fmt::format("scene: {} (build index {})\n", scene, scenes.ActiveBuildIndex());
    }
    const auto lines = engine.GetLog().Lines();
    for (; printed < lines.size(); ++printed)
        out << fmt::format("[frame {}] {}: {}\n", lines[printed].frame, LevelName(lines[printed].level), lines[printed].text);
}
} // namespace

int HeadlessDemo::Run(const RunSettings& settings, std::ostream& out, std::ostream& err,
                      std::optional<long long> frameCount) {
    HeadlessRunner runner(settings, err);
    if (!runner.Prepare()) return kExitUnusable;
    Engine& engine = runner.GetEngine();
    const std::string start = settings.scene.value_or("0");
    std::string error;
    if (!engine.Scenes().LoadNow(start, error)) {
        err << "start scene '" << start << "': " << error << '\n';
        return kExitUnusable;
    }
    const auto frames = frameCount.value_or(static_cast<long long>(kSeconds * settings.fps));
    out << fmt::format("pvgame: headless demo, {} s of simulated time at {} fps\n",
                       static_cast<double>(frames) / settings.fps, settings.fps);
    std::size_t printed = 0;
    std::string scene;
    Report(engine, printed, scene, out);
    for (long long i = 0; i < frames && !engine.HasQuit(); ++i) {
        engine.RunFrame();
        Report(engine, printed, scene, out);
    }
    out << fmt::format("pvgame: ran {} frames{}\n", engine.GetClock().FrameCount(), engine.HasQuit() ? ", the game quit" : "");
    return kExitPassed;
}

} // namespace pv::app
