#pragma once
#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"
#include "platform/engine/input/KeyCode.h"

namespace pv {

class Clock;

/// Keys, the pointer and touches, as the game reads them: held, went down this frame, went up this
/// frame. Everything fed in (by the player's window or by a scenario) waits for the next sample,
/// taken at the start of every frame, so a frame sees one consistent state. A key pressed and
/// released between two samples is still seen down for one frame and up in the next.
class Input : public EngineService {
public:
    /// One finger on the screen this frame. A touch that went up stays listed for that one frame.
    struct Touch {
        int id = 0;
        Vec2 position{0, 0};
        /// Movement since the last frame.
        Vec2 delta{0, 0};
        bool down = false; ///< touched the screen this frame
        bool up = false;   ///< left the screen this frame
        /// The first finger down is also the primary pointer (its button, position and motion).
        bool primary = false;
    };
    enum class TouchPhase { Down, Move, Up };

    explicit Input(const Clock& clock) : clock_(clock) {}

    void OnFrameBegin() override { Sample(); }

    // This frame's state ------------------------------------------------------------------
    bool GetKey(KeyCode key) const { return Test(held_, key); }
    bool GetKeyDown(KeyCode key) const { return Test(down_, key); }
    bool GetKeyUp(KeyCode key) const { return Test(up_, key); }
    bool AnyKey() const { return held_.any(); }
    bool AnyKeyDown() const { return down_.any(); }
    /// The device's back key is Escape.
    bool BackKeyDown() const { return GetKeyDown(KeyCode::Escape); }
    /// Screen pixels, origin at the bottom left.
    Vec2 PointerPosition() const { return pointer_; }
    /// Pointer movement since the last frame (what camera and aim read).
    Vec2 PointerDelta() const { return pointerDelta_; }
    /// The fingers on the screen, in the order they touched it.
    std::span<const Touch> Touches() const { return touches_; }
    const Touch* FindTouch(int id) const;
    /// Samples taken so far (one per frame).
    std::uint64_t Samples() const { return samples_; }

    // Feeding from a window -----------------------------------------------------------------
    /// A key went down or up; events apply in order at the next sample.
    void FeedKey(KeyCode key, bool down);
    void FeedPointerPosition(Vec2 position) { pendingPointer_ = position; }
    void FeedPointerMotion(Vec2 delta) { pendingDelta_ += delta; }
    /// A touch is the primary pointer button at the touch point.
    void FeedTouch(Vec2 position, bool down);
    /// A finger by its id went down, moved or went up; the first finger down while no other is
    /// primary also moves and presses the primary pointer, as FeedTouch does.
    void FeedTouch(int id, Vec2 position, TouchPhase phase);

    // Feeding from a scenario -----------------------------------------------------------------
    /// Down in the next frame, up in the one after.
    void Press(KeyCode key) { Hold(key, 0.0); }
    /// Down in the next frame, up in the first frame at which `seconds` of unscaled time have passed
    /// since (at least one frame later).
    void Hold(KeyCode key, double seconds);
    /// Moves the pointer; optionally presses (true) or releases (false) the primary button.
    void SetPointer(Vec2 position, std::optional<bool> primaryDown = std::nullopt);
    /// Pointer movement, added to the next frame's delta.
    void Look(Vec2 delta) { FeedPointerMotion(delta); }

private:
    using KeySet = std::bitset<kKeyCodeLimit>;
    struct KeyEvent {
        KeyCode key;
        bool down;
    };
    struct Release {
        KeyCode key;
        double seconds;
        std::uint64_t downSample; ///< the sample that presses the key
        double downTime = 0;
    };

    static bool Test(const KeySet& set, KeyCode key) {
        const int code = static_cast<int>(key);
        return code > 0 && code < kKeyCodeLimit && set.test(static_cast<std::size_t>(code));
    }
    void Sample();
    void ApplyReleases();
    void ApplyEvents();
    void GoDown(std::size_t code);
    void GoUp(std::size_t code);
    struct TouchEvent {
        int id;
        Vec2 position;
        TouchPhase phase;
        bool primary;
    };
    void ApplyTouchEvents();
    void ApplyTouchEvent(const TouchEvent& e);

    const Clock& clock_;
    KeySet held_, down_, up_;
    std::vector<KeyEvent> queued_;
    std::vector<Release> releases_;
    Vec2 pointer_{0, 0}, pendingPointer_{0, 0};
    Vec2 pointerDelta_{0, 0}, pendingDelta_{0, 0};
    std::uint64_t samples_ = 0;
    std::vector<Touch> touches_;
    std::vector<TouchEvent> queuedTouches_;
    std::optional<int> primaryTouch_; ///< the finger acting as the primary pointer (as fed)
};

} // namespace pv
