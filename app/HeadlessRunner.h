#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/RunSettings.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"

namespace pv {
class Engine;
}

namespace pv::app {

class ScenarioScript;

/// Plays the scenes without a window from a scenario script. The engine runs at frame time
/// 1/fps with the run's seed; every line is parsed before the first one runs; lines before the
/// first that runs frames run before the start scene (--scene, else build index 0) is created.
/// A failing line prints one line "<file>:<line>: <what>" to the error stream and gives the exit
/// status (1 failed check, 2 unusable line or setup).
class HeadlessRunner {
public:
    HeadlessRunner(RunSettings settings, std::ostream& err);
    ~HeadlessRunner();

    /// Wires the game into the engine and reads the build list; false (and a message) on failure.
    bool Prepare();
    ExitStatus RunFile(const std::string& path);
    ExitStatus RunText(std::string_view text, const std::string& fileName);

    Engine& GetEngine() { return *engine_; }
    CommandRegistry& Commands() { return commands_; }
    /// How the script's frames run (the desktop player draws each one); the engine's frame by default.
    void SetFrameRunner(FrameRunner runner) { frameRunner_ = std::move(runner); }
    /// Runs in Prepare after the classes are registered and before the game's services are added:
    /// the desktop player installs its sound backend here.
    void SetBeforeServices(std::function<void(Engine&)> hook) { beforeServices_ = std::move(hook); }
    /// Runs just before the script's start scene is created, after the lines that come before it.
    void SetBeforeStartScene(std::function<void(Engine&)> hook) { beforeStartScene_ = std::move(hook); }

private:
    ExitStatus Run(const ScenarioScript& script);
    void Trace(const ScenarioLine& line) const;
    void WriteEvents() const;

    RunSettings settings_;
    std::ostream& err_;
    std::unique_ptr<Engine> engine_;
    CommandRegistry commands_;
    FrameRunner frameRunner_;
    std::function<void(Engine&)> beforeServices_;
    std::function<void(Engine&)> beforeStartScene_;
    bool prepared_ = false;
};

} // namespace pv::app
