#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace pv {
class Engine;
}

namespace pv::app {

/// A sound decoded for playing: 16-bit samples, interleaved by channel.
struct DecodedSound {
    int frequency = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;
    double Seconds() const {
        return frequency > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / frequency : 0;
    }
};

/// The desktop player's sound: SDL_mixer plays every clip (WAV or OGG Vorbis, decoded once from
/// its file under the data folder) on a mixer channel of its own. A source's clip restarts on
/// Play and stops on Stop; one-shots play over it. Sounds placed in the world (PlayClipAtPoint,
/// and sources with a spatial blend) fade with their distance from the seen camera. Pitch is not
/// applied. Clips made in code have no file and stay silent.
class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr int kFrequency = 44100;
    static constexpr int kMixChannels = 32;
    /// Metres at which a placed sound has faded out.
    static constexpr float kHearingDistance = 60;

    /// The backend with the audio device open, or null with the reason (no sound device).
    static std::unique_ptr<SdlAudioBackend> Open(Engine& engine, std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    void Play(const AudioSource& source, const AudioClip& clip) override;
    void Stop(const AudioSource& source) override;
    void PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) override;
    void PlayAtPoint(const AudioClip& clip, Vec3 position, float volume) override;

    /// Decodes WAV or OGG bytes as the open mixer plays them; false with the reason.
    static bool Decode(std::span<const std::uint8_t> bytes, DecodedSound& sound, std::string& error);

private:
    explicit SdlAudioBackend(Engine& engine) : engine_(engine) {}
    Mix_Chunk* ChunkOf(const AudioClip& clip);
    /// Plays a chunk on a free channel at a volume (0..1); the channel, or -1.
    int Start(Mix_Chunk* chunk, float volume, bool loop);
    float Placed(Vec3 position, float volume) const;

    Engine& engine_;
    std::map<const AudioClip*, Mix_Chunk*> chunks_;
    struct Playing {
        int channel;
        Mix_Chunk* chunk;
    };
    std::map<const AudioSource*, Playing> playing_; ///< each source's own clip, while it may still sound
};

} // namespace pv::app
