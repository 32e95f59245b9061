/*
 * Collects key, pointer and touch changes as they are fed and turns them into one state per frame.
 * The Feed functions only queue events or update pending values; Sample, run at frame begin, moves
 * these into the state that the getters read. Keys and touches have separate queues, and in both
 * an up that follows a down of the same sample is put off to the next.
 */
#include "platform/engine/input/Input.h"

#include <algorithm>

#include "platform/engine/time/Clock.h"

namespace pv {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void Input::FeedKey(KeyCode key, bool down) {
    const int code = static_cast<int>(key);
    // These bounds match Test and the bitset size, so codes in the queue can index the sets
    // directly; None is dropped.
    if (code <= 0 || code >= kKeyCodeLimit) return;
    queued_.push_back({key, down});
}

void Input::FeedTouch(Vec2 position, bool down) {
    FeedPointerPosition(position);
    FeedKey(KeyCode::PointerPrimary, down);
}

void Input::FeedTouch(int id, Vec2 position, TouchPhase phase) {
    const bool becomesPrimary = phase == TouchPhase::Down && !primaryTouch_;
    queuedTouches_.push_back({id, position, phase, becomesPrimary});
    // The primary finger drives the pointer in feed order, like a mouse would.
    if (becomesPrimary) {
        primaryTouch_ = id;
        FeedPointerPosition(position);
        FeedKey(KeyCode::PointerPrimary, true);
    } else if (primaryTouch_ == id) {
        // Motion is measured before the position is overwritten: from (100, 50) to (110, 50) it
        // adds (10, 0).
        FeedPointerMotion(position - pendingPointer_);
        FeedPointerPosition(position);
        if (phase == TouchPhase::Up) {
            FeedKey(KeyCode::PointerPrimary, false);
            primaryTouch_.reset();
        }
    }
}

const Input::Touch* Input::FindTouch(int id) const {
    const auto it = std::ranges::find(touches_, id, &Touch::id);
    return it == touches_.end() ? nullptr : &*it;
}

void Input::Hold(KeyCode key, double seconds) {
    FeedKey(key, true);
    releases_.push_back({key, seconds, samples_ + 1});
}

void Input::SetPointer(Vec2 position, std::optional<bool> primaryDown) {
    FeedPointerPosition(position);
    if (primaryDown) FeedKey(KeyCode::PointerPrimary, *primaryDown);
}

void Input::Sample() {
    ++samples_;
    down_.reset();
    up_.reset();
    ApplyReleases();
    ApplyEvents();
    ApplyTouchEvents();
    pointer_ = pendingPointer_;
    pointerDelta_ = pendingDelta_;
    pendingDelta_ = {0, 0};
}

void Input::ApplyReleases() {
    const double now = clock_.UnscaledTime();
    std::erase_if(releases_, [&](Release& r) {
        // The clock is read at the sample that presses the key, so the time runs from there. Held
        // for 0.5 s from time 2.0, the key goes up at the first sample at about 2.5 or later; with
        // 0 s, at the next sample.
        if (samples_ == r.downSample) r.downTime = now;
        if (samples_ <= r.downSample || now - r.downTime < r.seconds - kTimeEpsilon) return false;
        GoUp(static_cast<std::size_t>(r.key));
        return true;
    });
}

void Input::ApplyEvents() {
    std::vector<KeyEvent> deferred;
    for (const KeyEvent& e : queued_) {
        const auto code = static_cast<std::size_t>(e.key);
        if (e.down)
            GoDown(code);
        else if (down_.test(code))
            deferred.push_back(e); // pressed and released between two samples: up in the next frame
        else
            GoUp(code);
    }
    // Releases put off here come first in the next sample, since newer events are added behind
    // them.
    queued_ = std::move(deferred);
}

void Input::ApplyTouchEvents() {
    // Touches that went up have been visible for one sample; removing them before new events lets
    // the same id touch down again.
    std::erase_if(touches_, [](const Touch& t) { return t.up; });
    for (Touch& t : touches_) {
        t.down = false;
        t.delta = {0, 0};
    }
    std::vector<TouchEvent> deferred;
    for (const TouchEvent& e : queuedTouches_) {
        const Touch* touch = FindTouch(e.id);
        // A finger that touched and left between two samples is still seen down for one frame.
        if (e.phase == TouchPhase::Up && touch && touch->down)
            deferred.push_back(e);
        else
            ApplyTouchEvent(e);
    }
    queuedTouches_ = std::move(deferred);
}

void Input::ApplyTouchEvent(const TouchEvent& e) {
    auto it = std::ranges::find(touches_, e.id, &Touch::id);
    if (e.phase == TouchPhase::Down) {
        if (it != touches_.end()) return; // a second down for a finger already on the screen
        touches_.push_back({.id = e.id, .position = e.position, .down = true, .primary = e.primary});
        return;
    }
    if (it == touches_.end() || it->up) return; // a finger never seen down
    // Several moves in one sample add up: x from 0 to 3 to 5 gives a delta of 5.
    it->delta += e.position - it->position;
    it->position = e.position;
    if (e.phase == TouchPhase::Up) it->up = true;
}

void Input::GoDown(std::size_t code) {
    // Repeated downs of a held key give no new down edge.
    if (held_.test(code)) return;
    held_.set(code);
    down_.set(code);
}

void Input::GoUp(std::size_t code) {
    if (!held_.test(code)) return;
    held_.reset(code);
    up_.set(code);
}

} // namespace pv
