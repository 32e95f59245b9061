/*
 * Tracks by clock arithmetic whether a source is sounding, and forwards each request to the
 * engine's AudioBackend if there is one. Play and PlayOneShot note times, and IsPlaying compares
 * them with the current unscaled time; nothing is reported back by the backend. The timing
 * therefore works the same with no backend installed.
 */
#include "platform/engine/audio/AudioSource.h"

#include <cmath>
#include <limits>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioBackend.h"

namespace pv {

double AudioSource::Now() const { return GetEngine().GetClock().UnscaledTime(); }

double AudioSource::DurationOf(const AudioClip& c) const {
    // The sign of pitch is dropped, so a 3 s clip lasts 2 s at pitch 1.5 or -1.5. Near zero the
    // division is replaced by infinity, which IsPlaying's comparisons handle as never ending.
    const double speed = std::abs(pitch);
    return speed < 1e-6 ? std::numeric_limits<double>::infinity() : c.length / speed;
}

void AudioSource::Play() {
    if (!IsActiveAndEnabled()) {
        LogWarning("Can not play a disabled audio source on '" + Name() + "'");
        return;
    }
    const AudioClip* sound = clip.Get();
    if (!sound) return;
    playing_ = true;
    startedAt_ = Now();
    if (AudioBackend* backend = GetEngine().Service<AudioBackend>()) backend->Play(*this, *sound);
}

void AudioSource::Stop() {
    // Asked before the fields are reset, because IsPlaying reads them. A clip that has already run
    // out sends the backend no Stop.
    const bool wasSounding = IsPlaying();
    playing_ = false;
    oneShotsUntil_ = -1;
    if (!wasSounding) return;
    if (AudioBackend* backend = GetEngine().Service<AudioBackend>()) backend->Stop(*this);
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    if (!IsActiveAndEnabled()) {
        LogWarning("Can not play a disabled audio source on '" + Name() + "'");
        return;
    }
    // Overlapping one-shots share one end time, the latest. At pitch 1, a 3 s shot at time 10 and
    // a 1 s shot at 10.5 leave it at 13.
    oneShotsUntil_ = std::max(oneShotsUntil_, Now() + DurationOf(oneShot));
    if (AudioBackend* backend = GetEngine().Service<AudioBackend>())
        backend->PlayOneShot(*this, oneShot, mute ? 0.0f : volume * volumeScale);
}

bool AudioSource::IsPlaying() const {
    if (!IsActiveAndEnabled()) return false;
    const double now = Now();
    // Checked before the clip, so a one-shot counts even on a source that has no clip.
    if (now < oneShotsUntil_) return true;
    const AudioClip* sound = clip.Get();
    if (!playing_ || !sound) return false;
    return loop || now - startedAt_ < DurationOf(*sound);
}

// Through reflection (a scenario's set, a copy made by Spawn), so a source that cannot play stays quiet.
void AudioSource::SetPlaying(bool on) {
    if (!on)
        Stop();
    else if (IsActiveAndEnabled())
        Play();
}

void AudioSource::PlayClipAtPoint(Engine& engine, const AudioClip& clip, Vec3 position, float volume) {
    if (AudioBackend* backend = engine.Service<AudioBackend>()) backend->PlayAtPoint(clip, position, volume);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    // Tests the raw fields, since IsPlaying answers false for a disabled source whatever they
    // hold. playing_ stays true after a clip runs out, so that case still sends a Stop.
    if (!playing_ && oneShotsUntil_ < 0) return;
    playing_ = false;
    oneShotsUntil_ = -1;
    if (AudioBackend* backend = GetEngine().Service<AudioBackend>()) backend->Stop(*this);
}

void AudioSource::Bind(ClassBuilder<AudioSource>& c) {
    c.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Property<bool>("isPlaying", &AudioSource::IsPlaying, &AudioSource::SetPlaying)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

} // namespace pv
