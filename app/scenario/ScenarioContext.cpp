/*
 * Drives the engine on behalf of a running script. Fixed counts and conditional waits both advance
 * through RunOneFrame, which picks between the supplied frame runner and the engine's own frame,
 * and both stop once the game has quit. Marks keep a count per channel, which later checks use as
 * their starting point.
 */
#include "app/scenario/ScenarioContext.h"

#include <cmath>
#include <stdexcept>

#include <fmt/format.h>

#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioError.h"
#include "app/scenario/Target.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"

namespace pv::app {

// Engine, settings and commands are kept as references, so they must outlive the context; the two
// callables are moved in and owned.
ScenarioContext::ScenarioContext(Engine& engine, const RunSettings& settings, const CommandRegistry& commands,
                                 FrameRunner frameRunner, std::function<void(Engine&)> beforeStartScene)
    : engine_(engine), settings_(settings), commands_(commands), frameRunner_(std::move(frameRunner)),
      beforeStartScene_(std::move(beforeStartScene)) {}

void ScenarioContext::RunOneFrame() {
    if (frameRunner_)
        frameRunner_(engine_);
    else
        engine_.RunFrame();
}

void ScenarioContext::StartScene() {
    if (started_) return;
    // Set before the hook and the load, so a call from inside the hook returns at once and a
    // failed load is not tried again. SceneStarted is then true even though the load threw.
    started_ = true;
    if (beforeStartScene_) beforeStartScene_(engine_);
    const std::string scene = settings_.scene.value_or("0");
    std::string error;
    if (!engine_.Scenes().LoadNow(scene, error))
        throw ScenarioError(kExitUnusable, "start scene " + QuotedText::Single(scene) + ": " + error);
}

void ScenarioContext::RunFrames(long long n) {
    // Quitting is tested before each frame, and a count of zero or less runs nothing.
    for (long long i = 0; i < n && !GameHasQuit(); ++i) RunOneFrame();
}

// The range test is written as a negation so that NaN, which fails every comparison, is refused
// too. Part frames round up: 0.51 s at 60 fps is 30.6 frames and gives 31.
long long ScenarioContext::FramesFor(double seconds) const {
    // The parse checks keep times in range; beyond it the count below would not fit.
    if (!(seconds >= 0 && seconds <= LineCheck::kMaxSeconds))
        throw std::logic_error(fmt::format("{} s is not a time a line may run", seconds));
    // A hair below a whole count of frames is that count: 0.5 s at 60 fps is 30 frames, not 31.
    return static_cast<long long>(std::ceil(seconds / engine_.Options().frameTime - 1e-6));
}

bool ScenarioContext::RunUntil(const std::function<bool()>& holds, double maxSeconds) {
    // Checked before the frame count is worked out, so a condition that already holds costs no
    // frame, even with a limit of 0.
    if (holds()) return true;
    const long long frames = FramesFor(maxSeconds);
    for (long long i = 0; i < frames && !GameHasQuit(); ++i) {
        RunOneFrame();
        // Tested straight after the frame and before the loop looks at quitting, so a condition
        // met in the very frame that quits still counts.
        if (holds()) return true;
    }
    return false;
}

bool ScenarioContext::GameHasQuit() const { return engine_.HasQuit(); }

GameObject& ScenarioContext::Object(const ScenarioArg& target) const {
    GameObject* found = Target::Parse(target.text).Find(engine_);
    if (!found) throw ScenarioError::Failed("an object " + target.text, "none");
    return *found;
}

Component& ScenarioContext::ComponentOf(const GameObject& object, const ClassInfo& cls) {
    for (const auto& c : object.Components())
        if (c->Class().IsA(cls)) return *c;
    throw ScenarioError::Failed(fmt::format("a {} on {}", cls.name, QuotedText::Single(object.Name())), "none");
}

void ScenarioContext::Mark() {
    // The log is counted directly; the other channels come from the counters registered with the
    // commands.
    marks_["log"] = engine_.GetLog().Count();
    for (const auto& [channel, counter] : commands_.Checkpoints()) marks_[channel] = counter(engine_);
}

std::size_t ScenarioContext::MarkOf(std::string_view channel) const {
    auto it = marks_.find(channel);
    return it == marks_.end() ? 0 : it->second;
}

} // namespace pv::app
