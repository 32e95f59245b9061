#pragma once
#include <bitset>
#include <cstdint>
#include <string>
#include <vector>

#include "app/scenario/RunSettings.h"
#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"
#include "platform/engine/input/KeyCode.h"

namespace pv {
class Engine;
class Input;
} // namespace pv

namespace pv::app {

/// Writes down what the input service sampled in every frame, whoever fed it (the window or a
/// script): keys that went down or up, where the pointer moved, how far it looked. Script()
/// turns it into a scenario script of frame-exact input lines that replays the session headless,
/// frame for frame, and ends with checks of the state it ended in. It begins with the prefs stored
/// when the session started. Add it after the input service, so that its frame-begin hook runs
/// after the sample.
class InputRecorder final : public EngineService {
public:
    InputRecorder(Engine& engine, const Input& input, RunSettings settings);

    void OnFrameBegin() override;
    /// Writes down the stored prefs as the session starts (call it just before the start scene is
    /// created): the script sets them again first, so a replay in a fresh user folder starts alike.
    void NoteStartingPrefs();
    /// The next frame is the quit asked by closing the window: it is written as `quit`.
    void MarkQuitFrame() { quitFrame_ = frame_ + 1; }

    /// The session as a script; `checks` adds the closing expectations (scene, player position).
    std::string Script(bool checks = true) const;
    /// Writes Script() to a file; false with the reason when it cannot be written.
    bool Write(const std::string& path, std::string& error) const;

private:
    struct FrameLines {
        std::uint64_t frame = 0;
        std::vector<std::string> lines;
    };

    std::string Header() const;
    std::string Checks() const;
    void Note(std::string line);

    Engine& engine_;
    const Input& input_;
    RunSettings settings_;
    std::vector<FrameLines> frames_;
    std::vector<std::string> startingPrefs_;
    Vec2 pointer_{0, 0};
    std::uint64_t frame_ = 0;
    std::uint64_t quitFrame_ = 0;
};

} // namespace pv::app
