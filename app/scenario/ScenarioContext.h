#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/RunSettings.h"
#include "app/scenario/ScenarioArg.h"

namespace pv {
class ClassInfo;
class Component;
class Engine;
class GameObject;
} // namespace pv

namespace pv::app {

/// Runs one frame of a script: the engine's frame headless; the desktop player also draws it. It
/// may throw ScenarioStopped to end the run early (the window was closed, --frames ran out).
using FrameRunner = std::function<void(Engine& engine)>;

/// Ends a script run where it stands, with the status of the lines run so far.
struct ScenarioStopped {};

/// What the commands of a running script share: the engine, the run's settings, the frame loop
/// and the checkpoints of `mark`.
class ScenarioContext {
public:
    ScenarioContext(Engine& engine, const RunSettings& settings, const CommandRegistry& commands,
                    FrameRunner frameRunner = {}, std::function<void(Engine&)> beforeStartScene = {});

    Engine& GetEngine() { return engine_; }
    const Engine& GetEngine() const { return engine_; }
    const RunSettings& Settings() const { return settings_; }

    /// Creates the start scene (--scene, else build index 0) if it is not there yet. Throws a
    /// ScenarioError (exit 2) when it cannot be loaded.
    void StartScene();
    bool SceneStarted() const { return started_; }

    /// Runs n frames; none once the game has quit.
    void RunFrames(long long n);
    /// Whole frames that cover the seconds of unscaled time.
    long long FramesFor(double seconds) const;
    /// Checks the condition, then runs frames (at most maxSeconds of unscaled time) until it holds.
    /// False when it never held (or the game quit first).
    bool RunUntil(const std::function<bool()>& holds, double maxSeconds);
    bool GameHasQuit() const;

    /// The object a target argument names; a failed ScenarioError when there is none.
    GameObject& Object(const ScenarioArg& target) const;
    /// The first component of the class (or a class derived from it) on the object; a failed
    /// ScenarioError ("expected a Button on 'Play', found none") when there is none.
    static Component& ComponentOf(const GameObject& object, const ClassInfo& cls);

    /// Remembers where every checkpoint channel stands; later checks look only after it.
    void Mark();
    /// The position of the last mark in a channel ("log", "event", ...); 0 before any mark.
    std::size_t MarkOf(std::string_view channel) const;

private:
    void RunOneFrame();

    Engine& engine_;
    const RunSettings& settings_;
    const CommandRegistry& commands_;
    FrameRunner frameRunner_;
    std::function<void(Engine&)> beforeStartScene_;
    std::map<std::string, std::size_t, std::less<>> marks_;
    bool started_ = false;
};

} // namespace pv::app
