#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"

namespace pv {

class Engine;

/// Plays a clip on its object. Play restarts the clip; a one-shot plays over it without touching
/// it. Playback runs in unscaled time, so a paused game keeps its sounds. A disabled source, or one
/// on an inactive object, plays nothing; disabling a playing source stops it.
class AudioSource final : public Behaviour {
public:
    Ref<AudioClip> clip;
    bool loop = false;
    bool playOnAwake = true;
    float volume = 1;
    float pitch = 1;
    bool mute = false;
    float spatialBlend = 0; ///< 0 flat, 1 fully placed in the world

    /// Starts the clip from its beginning (a playing clip restarts).
    void Play();
    void Stop();
    /// Plays a clip once over the source's own clip, at volume x volumeScale.
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    /// The clip, or a one-shot, is still sounding.
    bool IsPlaying() const;
    /// A clip once at a world position, with no source (the backend places it).
    static void PlayClipAtPoint(Engine& engine, const AudioClip& clip, Vec3 position, float volume = 1);

    static void Bind(ClassBuilder<AudioSource>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetPlaying(bool on);
    double Now() const;
    /// Seconds a clip takes at the source's pitch (0 pitch: forever).
    double DurationOf(const AudioClip& c) const;

    bool playing_ = false;
    double startedAt_ = 0;
    double oneShotsUntil_ = -1;
};

} // namespace pv
