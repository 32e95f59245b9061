/*
 * Runs the game without a window and reports on it as it goes. HeadlessRunner supplies the engine,
 * the start scene is loaded, and each pass of the loop runs one frame, reports it and then lets
 * the pilot press a button. The run is piloted only if no frame count was asked for and the pilot
 * knows the start scene; only then does the exit status depend on reaching the level.
 */
#include "app/HeadlessDemo.h"

#include <ostream>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/DemoPilot.h"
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
    // Reached only by a value outside the three named levels.
    return "info";
}

/// Follows the run: prints each scene change and the log lines as they come, and keeps the
/// order of the scenes for the closing summary.
class DemoReport {
public:
    explicit DemoReport(std::ostream& out) : out_(out) {}

    // Prints the scene if it changed, then the log lines written since the last report (the new
    // scene's creation steps write theirs as it loads). True when the scene changed.
    bool Update(Engine& engine) {
        const SceneManager& scenes = engine.Scenes();
        // Scenes are compared by name, so loading the same scene again is no change. scene_ starts
        // empty, which makes the first call report the start scene.
        const bool changed = scenes.ActiveName() != scene_;
        if (changed) {
            scene_ = scenes.ActiveName();
            scenes_.push_back(scene_);
            out_ << fmt::format("scene: {} (build index {})\n", scene_, scenes.ActiveBuildIndex());
        }
        for (const LogLine& line : engine.GetLog().LinesSince(printed_))
            out_ << fmt::format("[frame {}] {}: {}\n", line.frame, LevelName(line.level), line.text);
        // The count marks how far the log has been printed; the next call asks for the lines after
        // it.
        printed_ = engine.GetLog().Count();
        return changed;
    }
    void Action(const Engine& engine, const std::string& what) {
        out_ << fmt::format("[frame {}] demo: {}\n", engine.GetClock().FrameCount(), what);
    }
    const std::string& Scene() const { return scene_; }
    std::string SceneOrder() const { return fmt::format("{}", fmt::join(scenes_, " -> ")); }

private:
    std::ostream& out_;
    std::size_t printed_ = 0;
    std::string scene_;
    std::vector<std::string> scenes_;
};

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
    DemoPilot pilot;
    // Decided after the scene has loaded, because settings.scene may be a build index while the
    // pilot knows names.
    const bool piloted = !frameCount && pilot.Knows(engine.Scenes().ActiveName());
    const auto perSecond = static_cast<long long>(settings.fps);
    long long frames = frameCount.value_or(static_cast<long long>(kSeconds * settings.fps));
    if (piloted)
        out << fmt::format("pvgame: headless demo at {} fps: the game plays on from its start scene, a player pressing "
                           "its buttons, until {} s after the level starts (at most {} s)\n",
                           settings.fps, kSeconds, kMaxSeconds);
    else
        out << fmt::format("pvgame: headless demo, {} s of simulated time at {} fps\n",
                           static_cast<double>(frames) / settings.fps, settings.fps);
    // For a piloted run this is only the upper limit; the loop normally ends earlier, a set time
    // after the last press.
    if (piloted) frames = static_cast<long long>(kMaxSeconds * settings.fps);
    DemoReport report(out);
    // Reports the start scene and the lines written while it loaded, before the first frame runs.
    report.Update(engine);
    long long lastStep = -1;
    for (long long i = 0; i < frames && !engine.HasQuit(); ++i) {
        // The wait counts from the last press: if that came at i = 100 and the wait is 300 frames,
        // the loop ends at i = 400 before running that frame. lastStep is set by then, since the
        // pilot gets done only through a press.
        if (piloted && pilot.Done() && i - lastStep >= static_cast<long long>(kSeconds) * perSecond) break;
        engine.RunFrame();
        report.Update(engine);
        if (!piloted) continue;
        // Comes after the report, so the action is printed below the lines of the frame that led
        // to it. What the click itself logs appears with the next frame.
        if (const auto action = pilot.Fly(engine)) {
            report.Action(engine, *action);
            lastStep = i;
        }
    }
    out << fmt::format("pvgame: ran {} frames{}\n", engine.GetClock().FrameCount(),
                       engine.HasQuit() ? ", the game quit" : "");
    if (!piloted) return kExitPassed;
    out << "pvgame: scenes in order: " << report.SceneOrder() << '\n';
    // A game that quits before the last press also ends up below, as failed.
    if (pilot.Done()) {
        out << "pvgame: the level started and played on\n";
        return kExitPassed;
    }
    out << fmt::format("pvgame: the demo did not reach the level: still waiting for {} after {} s\n", pilot.Waiting(),
                       kMaxSeconds);
    return kExitFailed;
}

} // namespace pv::app
