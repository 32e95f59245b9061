#include "app/player/DesktopPlayer.h"

#include <filesystem>
#include <fstream>
#include <ostream>
#include <thread>

#include <SDL.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/HeadlessRunner.h"
#include "app/InputRecorder.h"
#include "app/player/FrameRenderer.h"
#include "app/player/LevelOverview.h"
#include "app/player/PlayState.h"
#include "app/player/PlayerWindow.h"
#include "app/player/Screenshot.h"
#include "app/player/SdlAudioBackend.h"
#include "app/player/WindowInput.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/Register.h"
#include "platform/engine/input/Input.h"

namespace pv::app {

namespace {
/// A frame that starts this late gives up on catching up: the game runs slower instead of
/// stepping several frames without drawing them.
constexpr double kMaxLagSeconds = 0.25;
constexpr const char* kTitle = "pvgame";
/// Lines of the log a session keeps in memory (the console and the log file get every line).
constexpr std::size_t kSessionLogLines = 20000;
} // namespace

std::optional<int> DesktopPlayer::Launch(const Invocation& invocation, std::ostream&, std::ostream& err) {
    std::string error;
    auto window = PlayerWindow::Open(kTitle, invocation.player.width, invocation.player.height, error);
    if (!window) {
        err << "pvgame: " << error << "; playing headless\n";
        return std::nullopt;
    }
    try {
        DesktopPlayer player(invocation, std::move(window), err);
        return player.Run();
    } catch (const std::exception& e) { // shaders that do not build on this driver, say
        err << "pvgame: the window cannot draw: " << e.what() << '\n';
        return kExitUnusable;
    }
}

DesktopPlayer::DesktopPlayer(const Invocation& invocation, std::unique_ptr<PlayerWindow> window, std::ostream& err)
    : invocation_(invocation), err_(err), window_(std::move(window)), renderer_(std::make_unique<FrameRenderer>()) {
    if (!renderer_->Texts().Error().empty()) err_ << "pvgame: " << renderer_->Texts().Error() << '\n';
    renderer_->ShowTouchControls(PlayerWindow::HasTouchScreen());
}

DesktopPlayer::~DesktopPlayer() = default;

std::unique_ptr<HeadlessRunner> DesktopPlayer::MakeRunner(const RunSettings& settings, bool withSound) {
    auto runner = std::make_unique<HeadlessRunner>(settings, err_);
    if (withSound)
        runner->SetBeforeServices([this](Engine& engine) {
            std::string error;
            auto backend = SdlAudioBackend::Open(engine, error);
            if (!backend)
                err_ << "pvgame: no sound (" << error << ")\n";
            else
                InstallAudio(engine, std::move(backend));
        });
    runner->SetFrameRunner([this](Engine& engine) { StepFrame(engine); });
    runner->Commands().SetRun("screenshot", [this](ScenarioContext& context, const ScenarioLine& line) {
        TakeScreenshot(context.GetEngine(), line.Arg(0).text);
    });
    runner->SetBeforeStartScene([this](Engine&) {
        if (recorder_) recorder_->NoteStartingPrefs();
    });
    if (!runner->Prepare()) return nullptr;
    Engine& engine = runner->GetEngine();
    Input* input = engine.Service<Input>();
    if (!input) {
        err_ << "pvgame: the engine has no input service\n";
        return nullptr;
    }
    input_ = std::make_unique<WindowInput>(*input);
    if (invocation_.player.record)
        recorder_ = &engine.AddService(std::make_unique<InputRecorder>(engine, *input, settings));
    return runner;
}

int DesktopPlayer::Run() {
    if (invocation_.player.overview) return RunOverview();
    auto runner = MakeRunner(invocation_.settings, true);
    if (!runner) return kExitUnusable;
    nextFrameDue_ = FrameTimings::Clock::now();
    const int status = invocation_.mode == AppMode::Script ? RunScript(*runner) : RunSession(*runner);
    const bool finished = Finish(runner->GetEngine());
    return status != kExitPassed ? status : (finished ? kExitPassed : kExitUnusable);
}

int DesktopPlayer::RunSession(HeadlessRunner& runner) {
    Engine& engine = runner.GetEngine();
    const std::string start = invocation_.settings.scene.value_or("0");
    std::string error;
    if (recorder_) recorder_->NoteStartingPrefs();
    // A session can last for hours; its log goes to the console and the file, and the capture
    // in memory keeps only the latest lines.
    engine.GetLog().KeepAtMost(kSessionLogLines);
    if (!engine.Scenes().LoadNow(start, error)) {
        err_ << "start scene '" << start << "': " << error << '\n';
        return kExitUnusable;
    }
    RunOn(engine);
    return kExitPassed;
}

// With --frames the run ends after that many frames, whether the script is done by then or not:
// a short script goes on as a session until the count is reached.
int DesktopPlayer::RunScript(HeadlessRunner& runner) {
    scriptRunning_ = true;
    const ExitStatus status = runner.RunFile(invocation_.file);
    scriptRunning_ = false;
    Engine& engine = runner.GetEngine();
    if (status == kExitPassed && invocation_.player.frames) RunOn(engine);
    return status;
}

bool DesktopPlayer::FramesLeft() const { return !invocation_.player.frames || framesRun_ < *invocation_.player.frames; }

void DesktopPlayer::RunOn(Engine& engine) {
    try {
        while (!engine.HasQuit() && !quitAsked_) StepFrame(engine);
    } catch (const ScenarioStopped&) {
    }
}

// Throws ScenarioStopped when --frames have run, and after the quit frame of a closed window.
void DesktopPlayer::StepFrame(Engine& engine) {
    if (!FramesLeft()) throw ScenarioStopped{};
    WaitForFrameTime(engine.Options().frameTime);
    PumpEvents();
    if (closeRequested_ && !quitAsked_) {
        // Closing the window quits as the game's own quit does: the quit callbacks run, the store commits.
        quitAsked_ = true;
        if (recorder_) recorder_->MarkQuitFrame();
        if (auto* application = engine.Service<Application>())
            application->Quit();
        else
            engine.Quit();
    }
    const auto begin = FrameTimings::Clock::now();
    engine.RunFrame();
    ++framesRun_;
    const auto simulated = FrameTimings::Clock::now();
    ApplyWindowState(engine);
    NoteTouches(engine);
    renderer_->Draw(engine, window_->DrawableSize());
    // A driver may draw only when the picture is presented; measured runs wait for the drawing.
    if (invocation_.player.timings) FrameRenderer::WaitUntilDrawn();
    const auto drawn = FrameTimings::Clock::now();
    window_->Present();
    const auto presented = FrameTimings::Clock::now();
    timings_.Add({FrameTimings::Milliseconds(begin, simulated), FrameTimings::Milliseconds(simulated, drawn),
                  FrameTimings::Milliseconds(drawn, presented)});
    if (quitAsked_) throw ScenarioStopped{};
}

void DesktopPlayer::WaitForFrameTime(double frameTime) {
    if (invocation_.player.fast) return;
    const auto now = FrameTimings::Clock::now();
    const auto step =
        std::chrono::duration_cast<FrameTimings::Clock::duration>(std::chrono::duration<double>(frameTime));
    if (now - nextFrameDue_ > std::chrono::duration<double>(kMaxLagSeconds)) nextFrameDue_ = now;
    if (nextFrameDue_ > now) std::this_thread::sleep_until(nextFrameDue_);
    nextFrameDue_ += step;
}

void DesktopPlayer::PumpEvents() {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_->Get(), &w, &h);
    SDL_Event event;
    // A script is watched, not played along with: the window's keys and pointer wait until it ends.
    while (SDL_PollEvent(&event)) {
        if (scriptRunning_) {
            if (event.type == SDL_QUIT) closeRequested_ = true;
            continue;
        }
        // The back key also frees a captured pointer (so that the pause control can be reached),
        // until the next press of a mouse button in the window.
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE) pointerFreed_ = true;
        if (event.type == SDL_MOUSEBUTTONDOWN) pointerFreed_ = false;
        if (input_->Handle(event, {w, h}) == WindowInput::Outcome::CloseRequested) closeRequested_ = true;
    }
}

// The pointer is held in the window only while the player is in play, so that menus, dialogs and
// the pause panel get a free cursor.
void DesktopPlayer::ApplyWindowState(Engine& engine) {
    const bool capture = !scriptRunning_ && !pointerFreed_ && PlayState::IsPlaying(engine) && window_->HasFocus();
    window_->SetPointerCaptured(capture);
    if (const Application* application = engine.Service<Application>()) {
        window_->SetCursorVisible(application->IsCursorVisible());
        window_->SetNeverSleep(application->IsNeverSleep());
    }
}

// A script's picture of the frame just run, the same as --screenshot takes when the run stops.
void DesktopPlayer::TakeScreenshot(const Engine& engine, const std::string& file) {
    // What was presented is gone from the back buffer: the same state drawn again.
    renderer_->Draw(engine, window_->DrawableSize());
    std::string error;
    if (!Screenshot::Write(window_->DrawableSize(), file, error))
        throw ScenarioError::Malformed("screenshot: " + error);
}

// The game's on-screen touch controls are for fingers: on a machine with a mouse and keys they
// would only cover the view. They are drawn where SDL knows of a touch screen, and everywhere once
// a finger (of the window or of a script) has touched the screen; they take touches either way.
void DesktopPlayer::NoteTouches(const Engine& engine) {
    if (const Input* input = engine.Service<Input>(); input && !input->Touches().empty()) touchSeen_ = true;
    renderer_->ShowTouchControls(touchSeen_ || PlayerWindow::HasTouchScreen());
}

bool DesktopPlayer::Finish(Engine& engine) {
    bool ok = true;
    std::string error;
    if (invocation_.player.screenshot) {
        // What was presented is gone from the back buffer: the same state drawn again.
        renderer_->Draw(engine, window_->DrawableSize());
        if (!Screenshot::Write(window_->DrawableSize(), *invocation_.player.screenshot, error)) {
            err_ << error << '\n';
            ok = false;
        }
    }
    if (recorder_ && !recorder_->Write(*invocation_.player.record, error)) {
        err_ << error << '\n';
        ok = false;
    }
    if (invocation_.player.timings) {
        const FrameTimings::Summary m = timings_.Median(std::min<std::size_t>(60, timings_.Frames().size() / 4));
        const nlohmann::json doc{{"frames", timings_.Frames().size()},
                                 {"width", window_->DrawableSize().x},
                                 {"height", window_->DrawableSize().y},
                                 {"median_ms",
                                  {{"simulation", m.simulation},
                                   {"rendering", m.rendering},
                                   {"presenting", m.presenting},
                                   {"frame", m.total}}}};
        std::ofstream out(*invocation_.player.timings, std::ios::trunc);
        if (!(out << doc.dump(2) << '\n')) {
            err_ << *invocation_.player.timings << ": cannot be written\n";
            ok = false;
        }
    }
    return ok;
}

int DesktopPlayer::RunOverview() {
    RunSettings settings = invocation_.settings;
    // A picture must not change the player's saved progress.
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() /
                                          fmt::format("pvgame-overview-{}", static_cast<long long>(SDL_GetTicks64()));
    settings.userDir = scratch.string();
    auto runner = MakeRunner(settings, false); // a picture has nothing to hear
    int status = kExitUnusable;
    if (runner) {
        std::string error;
        Engine& engine = runner->GetEngine();
        const auto picture =
            LevelOverview::Prepare(engine, *invocation_.player.overview, window_->DrawableSize(), error);
        if (!picture) {
            err_ << error << '\n';
        } else {
            renderer_->DrawMap(engine, picture->view, picture->spawnPoints, window_->DrawableSize());
            status = kExitPassed;
            if (invocation_.player.screenshot &&
                !Screenshot::Write(window_->DrawableSize(), *invocation_.player.screenshot, error)) {
                err_ << error << '\n';
                status = kExitUnusable;
            }
            window_->Present();
            // Without a file to write, the picture stays on screen until the window is closed.
            while (!invocation_.player.screenshot && !closeRequested_) {
                PumpEvents();
                renderer_->DrawMap(engine, picture->view, picture->spawnPoints, window_->DrawableSize());
                window_->Present();
                SDL_Delay(30);
            }
        }
    }
    runner.reset();
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return status;
}

} // namespace pv::app
