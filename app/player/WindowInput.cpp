/*
 * Turns SDL events into calls on the engine's Input. Handle sorts each event: keys and mouse
 * buttons go through Key, fingers through Touch, and mouse positions through ToReference. Key and
 * Touch record in held_ and fingers_ what Input has been told is down, so ReleaseAll can feed the
 * matching releases when the focus goes.
 */
#include "app/player/WindowInput.h"

#include <SDL.h>

#include "app/player/KeyMapping.h"
#include "platform/engine/input/Input.h"
#include "platform/ui/UiRect.h"

namespace pv::app {

// The flip of y puts the origin at the bottom: in an 800x600 window the point (400, 150) lands at
// half the reference width and (600 - 150) / 600 = 0.75 of its height. A window size of zero
// counts as 1, which avoids a division by zero.
Vec2 WindowInput::ToReference(Vec2 p, glm::ivec2 windowSize) {
    const Vec2 size = glm::max(Vec2(windowSize), Vec2(1, 1));
    return {p.x * kReferenceScreen.x / size.x, (size.y - p.y) * kReferenceScreen.y / size.y};
}

void WindowInput::Key(KeyCode key, bool down) {
    if (down == held_.contains(key)) return; // key repeats, or an up for a down we never saw
    if (down)
        held_.insert(key);
    else
        held_.erase(key);
    input_.FeedKey(key, down);
}

void WindowInput::ReleaseAll() {
    // Feeds Input directly, as Key would erase from held_ while this loop walks it.
    for (KeyCode key : held_) input_.FeedKey(key, false);
    held_.clear();
    // Only finger ids are kept, so the lift is reported at the pointer's position.
    for (int id : fingers_) input_.FeedTouch(id, input_.PointerPosition(), Input::TouchPhase::Up);
    fingers_.clear();
}

void WindowInput::Touch(const SDL_Event& e) {
    const SDL_TouchFingerEvent& f = e.tfinger;
    // SDL gives finger positions as fractions of the window from its top left, so no window size
    // is needed here.
    const Vec2 at{f.x * kReferenceScreen.x, (1 - f.y) * kReferenceScreen.y};
    const auto id = static_cast<int>(f.fingerId);
    using Phase = Input::TouchPhase;
    const Phase phase = e.type == SDL_FINGERDOWN ? Phase::Down : e.type == SDL_FINGERUP ? Phase::Up : Phase::Move;
    if (phase == Phase::Down)
        fingers_.insert(id);
    else if (!fingers_.contains(id))
        return; // a finger that came down before the focus did
    if (phase == Phase::Up) fingers_.erase(id);
    input_.FeedTouch(id, at, phase);
}

WindowInput::Outcome WindowInput::Handle(const SDL_Event& e, glm::ivec2 windowSize) {
    switch (e.type) {
    case SDL_QUIT: return Outcome::CloseRequested;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_EXPOSED)
            return Outcome::Resized;
        return Outcome::None;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (const auto key = KeyMapping::FromSdl(e.key.keysym.sym)) Key(*key, e.type == SDL_KEYDOWN);
        return Outcome::None;
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) return Outcome::None;
        input_.FeedPointerPosition(
            ToReference({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}, windowSize));
        input_.FeedPointerMotion({static_cast<float>(e.motion.xrel), -static_cast<float>(e.motion.yrel)});
        return Outcome::None;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) return Outcome::None;
        // The position goes in ahead of the button, so the press belongs to the point clicked even
        // if no motion event came before it.
        input_.FeedPointerPosition(
            ToReference({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}, windowSize));
        if (const auto key = KeyMapping::FromMouseButton(e.button.button)) Key(*key, e.type == SDL_MOUSEBUTTONDOWN);
        return Outcome::None;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: Touch(e); return Outcome::None;
    default: return Outcome::None;
    }
}

} // namespace pv::app
