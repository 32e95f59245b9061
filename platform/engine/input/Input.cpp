#include "platform/engine/input/Input.h"

#include <algorithm>

#include "platform/engine/time/Clock.h"

namespace pv {

namespace {
constexpr double kTimeEpsilon = 1e-6;
}

void Input::FeedKey(KeyCode key, bool down) {
    const int code = static_cast<int>(key);
    if (code <= 0 || code >= kKeyCodeLimit) return;
    queued_.push_back({key, down});
}

void Input::FeedTouch(Vec2 position, bool down) {
    FeedPointerPosition(position);
    FeedKey(KeyCode::PointerPrimary, down);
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
    pointer_ = pendingPointer_;
    pointerDelta_ = pendingDelta_;
    pendingDelta_ = {0, 0};
}

void Input::ApplyReleases() {
    const double now = clock_.UnscaledTime();
    std::erase_if(releases_, [&](Release& r) {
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
    queued_ = std::move(deferred);
}

void Input::GoDown(std::size_t code) {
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
