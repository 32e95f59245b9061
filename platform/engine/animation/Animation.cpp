/*
 * Plays clips by name, each through an AnimationState that keeps its own time, speed and wrap
 * mode. The states are built from the authored clips on the first call that needs them, and nearly
 * every method reaches them through States(). OnEnable registers the player with the
 * AnimationSystem, which then calls Advance; OnDisable or the destructor takes it out again.
 * Disabling leaves times and playing flags alone, so a clip that was running carries on after the
 * next enable.
 */
#include "platform/engine/animation/Animation.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/animation/AnimationSystem.h"

namespace pv {

// Builds the list once. Later edits of clip or clips do not reach it; AddClip does.
std::vector<AnimationState>& Animation::States() const {
    if (built_) return states_;
    built_ = true;
    auto add = [this](const Ref<AnimationClip>& c) {
        const AnimationClip* asset = c.Get();
        if (!asset) return;
        // Names identify states, so of two clips with the same name the first one wins.
        if (std::any_of(states_.begin(), states_.end(), [&](const AnimationState& s) { return s.name == asset->name; }))
            return;
        AnimationState state;
        state.name = asset->name;
        state.clip = c;
        states_.push_back(std::move(state));
    };
    for (const Ref<AnimationClip>& c : clips) add(c);
    add(clip); // the default clip belongs to the list even when the list leaves it out
    return states_;
}

// The pointer leads into the states_ vector, so it must not be kept across AddClip, which can move
// the elements.
AnimationState* Animation::State(const std::string& name) {
    for (AnimationState& s : States())
        if (s.name == name) return &s;
    return nullptr;
}

const AnimationState* Animation::State(const std::string& name) const {
    for (const AnimationState& s : States())
        if (s.name == name) return &s;
    return nullptr;
}

bool Animation::Play() {
    const AnimationClip* asset = clip.Get();
    return asset && Play(asset->name);
}

// Other playing clips are stopped and rewound, but the target keeps its time, so calling this on a
// running clip does not restart it.
bool Animation::Play(const std::string& name) {
    AnimationState* target = State(name);
    if (!target) return false;
    for (AnimationState& s : States())
        if (&s != target && s.playing_) {
            s.playing_ = false;
            s.time = 0;
        }
    // Written into the state for good: once it holds a mode other than Default, later changes of
    // the player's wrapMode no longer affect it.
    if (target->wrapMode == WrapMode::Default) target->wrapMode = wrapMode;
    const float length = target->Length();
    // A clip that ran out in the direction it now plays starts again from the other end.
    if (!target->playing_ && target->EffectiveWrapMode() == WrapMode::Once) {
        if (target->speed >= 0 && target->time >= length)
            target->time = 0;
        else if (target->speed < 0 && target->time <= 0)
            target->time = length;
    }
    target->playing_ = true;
    return true;
}

void Animation::Stop() {
    for (AnimationState& s : States()) {
        s.playing_ = false;
        s.time = 0;
    }
}

void Animation::Stop(const std::string& name) {
    if (AnimationState* s = State(name)) {
        s->playing_ = false;
        s->time = 0;
    }
}

bool Animation::IsPlaying() const {
    return std::any_of(States().begin(), States().end(), [](const AnimationState& s) { return s.IsPlaying(); });
}

bool Animation::IsPlaying(const std::string& name) const {
    const AnimationState* s = State(name);
    return s && s->IsPlaying();
}

std::vector<std::string> Animation::ClipNames() const {
    std::vector<std::string> names;
    for (const AnimationState& s : States()) names.push_back(s.name);
    return names;
}

int Animation::ClipCount() const { return static_cast<int>(States().size()); }

// A null clip is ignored. Replacing the clip of an existing state keeps its time, speed and
// playing flag. The State call also builds the authored list first, so a new name is placed after
// it.
void Animation::AddClip(Ref<AnimationClip> newClip, std::string name) {
    if (!newClip) return;
    if (AnimationState* existing = State(name)) {
        existing->clip = newClip;
        return;
    }
    AnimationState state;
    state.name = std::move(name);
    state.clip = newClip;
    States().push_back(std::move(state));
}

void Animation::Advance(float seconds) {
    for (AnimationState& s : States()) s.Advance(seconds);
}

Animation::~Animation() {
    // The system holds a raw pointer to this player, so it has to be gone from there before the
    // memory is.
    if (!registered_) return;
    if (AnimationSystem* system = GetEngine().Service<AnimationSystem>()) system->Remove(*this);
}

void Animation::OnEnable() {
    if (AnimationSystem* system = GetEngine().Service<AnimationSystem>()) {
        system->Add(*this);
        registered_ = true;
    }
    // A clip still marked as playing from before a disable is left to go on from its time instead
    // of being started again.
    if (playAutomatically && clip && !IsPlaying()) Play();
}

void Animation::OnDisable() {
    if (AnimationSystem* system = GetEngine().Service<AnimationSystem>()) system->Remove(*this);
    registered_ = false;
}

void Animation::Bind(ClassBuilder<Animation>& c) {
    c.Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode)
        .Method("Play", static_cast<bool (Animation::*)()>(&Animation::Play))
        .Method("Play", &Animation::PlayByName)
        .Method("Stop", static_cast<void (Animation::*)()>(&Animation::Stop))
        .Property<std::string>("playing", &Animation::PlayingClip, &Animation::PlayByName)
        .Property<float>("playingSpeed", &Animation::PlayingSpeed, &Animation::SetPlayingSpeed);
}

std::string Animation::PlayingClip() const {
    for (const AnimationState& s : States())
        if (s.IsPlaying()) return s.name;
    return {};
}

float Animation::PlayingSpeed() const {
    for (const AnimationState& s : States())
        if (s.IsPlaying()) return s.speed;
    return 0;
}

void Animation::SetPlayingSpeed(float speed) {
    for (AnimationState& s : States())
        if (s.IsPlaying()) s.speed = speed;
}

} // namespace pv
