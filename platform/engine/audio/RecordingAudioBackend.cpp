/*
 * Turns each backend call into an AudioEvent appended to a single list, so the list keeps the
 * order of the calls. Stamp supplies the kind, frame and time, and each call fills in what applies
 * to it. Names and positions are copied at that moment, so an event stays as it was when the
 * source later moves.
 */
#include "platform/engine/audio/RecordingAudioBackend.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"

namespace pv {

AudioEvent RecordingAudioBackend::Stamp(AudioEvent::Kind kind) const {
    AudioEvent e;
    e.kind = kind;
    e.frame = engine_.GetClock().FrameCount();
    // The same unscaled clock that AudioSource measures with, so event times compare directly with
    // its playback.
    e.time = engine_.GetClock().UnscaledTime();
    return e;
}

void RecordingAudioBackend::Play(const AudioSource& source, const AudioClip& clip) {
    AudioEvent e = Stamp(AudioEvent::Kind::Play);
    e.clip = clip.name;
    e.source = source.Name();
    e.position = source.GetTransform().Position();
    e.volume = source.volume;
    e.loop = source.loop;
    events_.push_back(std::move(e));
}

void RecordingAudioBackend::Stop(const AudioSource& source) {
    AudioEvent e = Stamp(AudioEvent::Kind::Stop);
    e.source = source.Name();
    events_.push_back(std::move(e));
}

void RecordingAudioBackend::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    AudioEvent e = Stamp(AudioEvent::Kind::OneShot);
    e.clip = clip.name;
    e.source = source.Name();
    e.position = source.GetTransform().Position();
    // Already scaled by AudioSource: volume 0.5 with volumeScale 0.5 is recorded as 0.25, and a
    // muted source as 0.
    e.volume = volume;
    events_.push_back(std::move(e));
}

void RecordingAudioBackend::PlayAtPoint(const AudioClip& clip, Vec3 position, float volume) {
    AudioEvent e = Stamp(AudioEvent::Kind::AtPoint);
    e.clip = clip.name;
    e.position = position;
    e.volume = volume;
    events_.push_back(std::move(e));
}

int RecordingAudioBackend::TimesHeard(std::string_view clip) const {
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const AudioEvent& e) {
        // Stop events carry an empty clip name and would otherwise match a search for an unnamed
        // clip.
        return e.kind != AudioEvent::Kind::Stop && e.clip == clip;
    }));
}

} // namespace pv
