#pragma once
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

#include "app/Invocation.h"
#include "app/player/FrameTimings.h"
#include "platform/engine/Math.h"

namespace pv {
class Engine;
}

namespace pv::app {

class FrameRenderer;
class HeadlessRunner;
class InputRecorder;
class PlayerWindow;
class WindowInput;

/// The game in a window: the start scene (or a scenario script) played with keyboard, mouse or
/// touch, drawn with OpenGL, heard through SDL_mixer. The simulation steps at the fixed frame
/// time of the run (--fps) exactly as headless, so a session replays frame for frame; each frame
/// is drawn once and presented, paced to real time unless --fast. Stops when the window is
/// closed, the game quits, the script ends or --frames have run; then writes the screenshot,
/// the recording and the timings that were asked for.
class DesktopPlayer {
public:
    /// The player's exit status, or nothing when no window can be opened here (after one line on
    /// `err` saying why), so that the caller plays headless.
    static std::optional<int> Launch(const Invocation& invocation, std::ostream& out, std::ostream& err);

    DesktopPlayer(const Invocation& invocation, std::unique_ptr<PlayerWindow> window, std::ostream& err);
    ~DesktopPlayer();

    int Run();

private:
    int RunSession(HeadlessRunner& runner);
    int RunScript(HeadlessRunner& runner);
    int RunOverview();
    std::unique_ptr<HeadlessRunner> MakeRunner(const RunSettings& settings, bool withSound);
    /// Frames until the game quits, the window is closed or --frames have run.
    void RunOn(Engine& engine);
    /// One frame as a script or a session runs it: events, the simulation step, drawing, presenting.
    void StepFrame(Engine& engine);
    void PumpEvents();
    void ApplyWindowState(Engine& engine);
    /// Draws the touch controls from the first touch on (or from the start with a touch screen).
    void NoteTouches(const Engine& engine);
    void WaitForFrameTime(double frameTime);
    /// The `screenshot FILE` line of a script: the state after the frames run so far, as a PNG.
    void TakeScreenshot(const Engine& engine, const std::string& file);
    bool FramesLeft() const;
    /// The screenshot, the recording and the timings that were asked for; false when one failed.
    bool Finish(Engine& engine);

    const Invocation& invocation_;
    std::ostream& err_;
    std::unique_ptr<PlayerWindow> window_;
    std::unique_ptr<FrameRenderer> renderer_;
    std::unique_ptr<WindowInput> input_;
    InputRecorder* recorder_ = nullptr; ///< owned by the engine, as its services are
    FrameTimings timings_;
    FrameTimings::Clock::time_point nextFrameDue_{};
    long long framesRun_ = 0;
    bool closeRequested_ = false;
    bool quitAsked_ = false;
    bool scriptRunning_ = false;
    bool pointerFreed_ = false; ///< the back key let a captured pointer go
    bool touchSeen_ = false;    ///< a finger has touched the screen in this run
};

} // namespace pv::app
