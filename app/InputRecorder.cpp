#include "app/InputRecorder.h"

#include <fstream>

#include <fmt/format.h>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/store/PrefsStore.h"

namespace pv::app {

namespace {
// Nine significant digits bring a float back exactly, so a replayed pointer is the recorded one.
std::string Number(float value) { return fmt::format("{:.9g}", value); }

std::string KeyArgument(KeyCode key) {
    const std::string_view name = KeyName(key);
    return name.empty() ? std::to_string(static_cast<int>(key)) : std::string(name);
}

// As the scenario language reads a quoted argument back: \n, \" and \\ are its escapes.
std::string Quoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + '"';
}
} // namespace

InputRecorder::InputRecorder(Engine& engine, const Input& input, RunSettings settings)
    : engine_(engine), input_(input), settings_(std::move(settings)) {}

// The language sets ints and texts; a float pref is named for the reader to set by hand.
void InputRecorder::NoteStartingPrefs() {
    startingPrefs_.clear();
    const PrefsStore* store = engine_.Service<PrefsStore>();
    if (!store) return;
    store->ForEach([this](std::string_view key, const PrefValue& value) {
        if (const int* i = std::get_if<int>(&value))
            startingPrefs_.push_back(fmt::format("pref-set {} int {}", Quoted(key), *i));
        else if (const auto* text = std::get_if<std::string>(&value))
            startingPrefs_.push_back(fmt::format("pref-set {} string {}", Quoted(key), Quoted(*text)));
        else
            startingPrefs_.push_back(
                fmt::format("# the float pref {} was {:.9g}: scripts cannot set floats; store it by hand", Quoted(key),
                            std::get<float>(value)));
    });
}

void InputRecorder::Note(std::string line) {
    if (frames_.empty() || frames_.back().frame != frame_) frames_.push_back({frame_, {}});
    frames_.back().lines.push_back(std::move(line));
}

void InputRecorder::OnFrameBegin() {
    frame_ = engine_.GetClock().FrameCount();
    // A key can go up and down again within one sample (a hold ends as a new press comes): the
    // sample applies the up first, and so does the replay.
    for (int code = 1; code < kKeyCodeLimit; ++code) {
        const auto key = static_cast<KeyCode>(code);
        if (input_.GetKeyUp(key)) Note("key-up " + KeyArgument(key));
        if (input_.GetKeyDown(key)) Note("key-down " + KeyArgument(key));
    }
    if (const Vec2 p = input_.PointerPosition(); p != pointer_) {
        pointer_ = p;
        Note(fmt::format("pointer {} {}", Number(p.x), Number(p.y)));
    }
    if (const Vec2 d = input_.PointerDelta(); d != Vec2(0, 0))
        Note(fmt::format("look {} {}", Number(d.x), Number(d.y)));
}

std::string InputRecorder::Header() const {
    std::string replay =
        fmt::format("pvgame --headless --script FILE --fps {} --seed {}", settings_.fps, settings_.seed);
    if (settings_.scene) replay += " --scene " + Quoted(*settings_.scene);
    if (settings_.dataDir != PVGAME_SOURCE_DIR) replay += " --data " + Quoted(settings_.dataDir);
    if (settings_.platform) replay += " --platform " + *settings_.platform;
    if (settings_.device) replay += " --device " + Quoted(*settings_.device);
    std::string header =
        fmt::format("# A session recorded by the desktop player: {} frames at {} fps.\n", frame_, settings_.fps);
    header += "# Replay it headless, frame for frame, with a fresh user folder (--user-dir):\n#   " + replay + "\n";
    if (!startingPrefs_.empty()) header += "# The prefs stored when it began:\n";
    for (const std::string& line : startingPrefs_) header += line + "\n";
    return header;
}

std::string InputRecorder::Checks() const {
    std::string out = "# Where the session ended.\n";
    out += "expect scene " + Quoted(engine_.Scenes().ActiveName()) + "\n";
    if (const GameObject* player = engine_.FindWithTag("Player")) {
        const Vec3 p = player->GetTransform().Position();
        out += fmt::format("expect position @Player \"({}, {}, {})\"\n", Number(p.x), Number(p.y), Number(p.z));
    }
    return out;
}

// Lines fed between two frames apply at the next sample, so the lines of frame f follow the
// first f - 1 frames.
std::string InputRecorder::Script(bool checks) const {
    std::string out = Header();
    std::uint64_t run = 0;
    auto runUpTo = [&](std::uint64_t frames) {
        if (frames > run) out += fmt::format("frames {}\n", frames - run);
        run = std::max(run, frames);
    };
    for (const FrameLines& f : frames_) {
        runUpTo(f.frame - 1);
        for (const std::string& line : f.lines) out += line + "\n";
    }
    if (quitFrame_ != 0 && quitFrame_ <= frame_) {
        runUpTo(quitFrame_ - 1);
        out += "quit\n";
        run = quitFrame_;
    }
    runUpTo(frame_);
    if (checks) out += Checks();
    return out;
}

bool InputRecorder::Write(const std::string& path, std::string& error) const {
    std::ofstream file(path, std::ios::trunc);
    if (!(file << Script())) {
        error = path + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace pv::app
