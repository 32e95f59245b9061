#pragma once
#include "platform/engine/EngineService.h"
#include "platform/engine/Math.h"

namespace pv {

class AudioClip;
class AudioSource;

/// Where sounds go: the desktop player's mixer or, headless, a recorder. Audio sources and
/// one-shots call it; it is found as engine.Service<AudioBackend>().
class AudioBackend : public EngineService {
public:
    /// The source (re)starts its clip from the beginning.
    virtual void Play(const AudioSource& source, const AudioClip& clip) = 0;
    virtual void Stop(const AudioSource& source) = 0;
    /// The clip once over whatever the source plays, at volume (0..1).
    virtual void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) = 0;
    /// The clip once at a world position, from no source.
    virtual void PlayAtPoint(const AudioClip& clip, Vec3 position, float volume) = 0;
};

} // namespace pv
