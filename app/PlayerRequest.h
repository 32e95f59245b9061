#pragma once
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>

namespace pv::app {

struct Invocation;

/// What the command line asks of the desktop player beyond a plain session.
struct PlayerRequest {
    int width = 1280; ///< window size in pixels
    int height = 720;
    std::optional<long long> frames;       ///< stop after this many frames
    std::optional<std::string> screenshot; ///< PNG of the last frame drawn, written when the run stops
    std::optional<std::string> record;     ///< the session's inputs, written as a scenario script
    std::optional<int> overview;           ///< a picture of this level from above instead of a session
    std::optional<std::string> timings;    ///< medians of the frames' simulation, drawing and presenting times (JSON)
    bool fast = false;                     ///< frames as fast as the machine allows, not paced to real time

    /// Options that only make sense with a window.
    bool NeedsWindow() const { return screenshot || record || overview || timings; }
};

/// Runs the desktop player for an invocation; nothing when no window can be opened here (no
/// display), so that the caller runs headless instead. The program gets it from main, so that the
/// headless pieces never link SDL.
using PlayerLauncher =
    std::function<std::optional<int>(const Invocation& invocation, std::ostream& out, std::ostream& err)>;

} // namespace pv::app
