#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/audio/AudioBackend.h"

namespace pv {

class Engine;

/// One thing the game asked the audio backend to do.
struct AudioEvent {
    enum class Kind { Play, Stop, OneShot, AtPoint };
    Kind kind = Kind::Play;
    std::string clip;   ///< clip name (empty for Stop)
    std::string source; ///< the source's object name (empty for AtPoint)
    Vec3 position{0, 0, 0};
    float volume = 1;
    bool loop = false;
    std::uint64_t frame = 0;
    double time = 0; ///< unscaled seconds
};

/// The headless backend: plays nothing and remembers everything, in order, for tests and runs.
class RecordingAudioBackend final : public AudioBackend {
public:
    explicit RecordingAudioBackend(Engine& engine) : engine_(engine) {}

    void Play(const AudioSource& source, const AudioClip& clip) override;
    void Stop(const AudioSource& source) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void PlayAtPoint(const AudioClip& clip, Vec3 position, float volume) override;

    const std::vector<AudioEvent>& Events() const { return events_; }
    /// How often a clip was started, by any kind of play.
    int TimesHeard(std::string_view clip) const;
    void Clear() { events_.clear(); }

private:
    AudioEvent Stamp(AudioEvent::Kind kind) const;
    Engine& engine_;
    std::vector<AudioEvent> events_;
};

} // namespace pv
