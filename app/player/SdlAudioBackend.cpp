/*
 * Plays clips through SDL_mixer. A clip's file is read and decoded the first time it is needed,
 * and its chunk is kept until the backend is destroyed. Each playing call works out a volume, gets
 * the chunk from ChunkOf and hands both to Start. Only a source's own clip is recorded with its
 * channel, so that Stop can find it again; one-shots are not tracked. The volume is set once at
 * the start and does not follow later movement. Decoding needs the device to be open, since
 * loading converts the sound to the device's format.
 */
#include "app/player/SdlAudioBackend.h"

#include <algorithm>
#include <cstring>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/render/AssetFile.h"
#include "platform/engine/render/Camera.h"

namespace pv::app {

namespace {
// Rounds to the nearest step: with a maximum of 128, a volume of 0.3 gives 38.4 and so 38.
int MixVolume(float volume) { return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }

Mix_Chunk* LoadChunk(std::span<const std::uint8_t> bytes, std::string& error) {
    // SDL takes the length as an int, so a larger size could not be passed on.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "an empty or oversized sound file";
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 makes SDL_mixer close the stream itself, also when loading fails.
    Mix_Chunk* chunk = stream ? Mix_LoadWAV_RW(stream, 1) : nullptr;
    if (!chunk) error = Mix_GetError();
    return chunk;
}
} // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::Open(Engine& engine, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("SDL_mixer: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMixChannels);
    return std::unique_ptr<SdlAudioBackend>(new SdlAudioBackend(engine));
}

SdlAudioBackend::~SdlAudioBackend() {
    Mix_HaltChannel(-1);
    // A failed load has left a null entry here. The chunks are freed while the mixer is still
    // open.
    for (auto& [clip, chunk] : chunks_)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioBackend::Decode(std::span<const std::uint8_t> bytes, DecodedSound& sound, std::string& error) {
    Mix_Chunk* chunk = LoadChunk(bytes, error);
    if (!chunk) return false;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    sound.frequency = frequency;
    sound.channels = channels;
    // alen counts bytes: 8 bytes are 4 samples, which is 2 sample frames in stereo.
    sound.samples.resize(chunk->alen / sizeof(std::int16_t));
    std::memcpy(sound.samples.data(), chunk->abuf, sound.samples.size() * sizeof(std::int16_t));
    Mix_FreeChunk(chunk);
    return true;
}

Mix_Chunk* SdlAudioBackend::ChunkOf(const AudioClip& clip) {
    auto it = chunks_.find(&clip);
    if (it != chunks_.end()) return it->second;
    std::vector<std::uint8_t> bytes;
    std::string error;
    Mix_Chunk* chunk = nullptr;
    if (AssetFile::IsSafePath(clip.Path()) && AssetFile::Read(engine_, clip.Path(), bytes, error))
        chunk = LoadChunk(bytes, error);
    if (!chunk && !clip.Path().empty() && !clip.Path().starts_with("generated:"))
        engine_.GetLog().Warning("Sound '" + clip.Path() + "' cannot be played: " + error);
    chunks_[&clip] = chunk; // also remembered when it failed, so it is reported once
    return chunk;
}

int SdlAudioBackend::Start(Mix_Chunk* chunk, float volume, bool loop) {
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    // A mixer channel keeps the volume of its previous sound, so it is set on every start.
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
    return channel;
}

// Fades a sound with its distance from the camera that is heard through.
float SdlAudioBackend::Placed(Vec3 position, float volume) const {
    const Camera* listener = Camera::Main(engine_);
    if (!listener) return volume;
    const float distance = glm::length(position - listener->GetTransform().Position());
    // The fade is linear: at 15 of the 60 metres a volume of 0.8 becomes 0.6.
    return volume * std::clamp(1 - distance / kHearingDistance, 0.0f, 1.0f);
}

void SdlAudioBackend::Play(const AudioSource& source, const AudioClip& clip) {
    Stop(source);
    float volume = source.mute ? 0.0f : source.volume;
    // The blend moves from the plain volume to the placed one: 0.8 heard from 30 metres is 0.4
    // when placed, so a blend of 0.5 gives 0.6.
    if (source.spatialBlend > 0)
        volume = glm::mix(volume, Placed(source.GetTransform().Position(), volume),
                          std::clamp(source.spatialBlend, 0.0f, 1.0f));
    Mix_Chunk* chunk = ChunkOf(clip);
    const int channel = Start(chunk, volume, source.loop);
    // Without a chunk or a free channel nothing is recorded, and a later Stop has nothing to do.
    if (channel >= 0) playing_[&source] = {channel, chunk};
}

void SdlAudioBackend::Stop(const AudioSource& source) {
    auto it = playing_.find(&source);
    if (it == playing_.end()) return;
    // A finished clip's channel may already play another sound: only halt it while it is ours.
    if (Mix_Playing(it->second.channel) && Mix_GetChunk(it->second.channel) == it->second.chunk)
        Mix_HaltChannel(it->second.channel);
    playing_.erase(it);
}

void SdlAudioBackend::PlayOneShot(const AudioSource& source, const AudioClip& clip, float volume) {
    if (source.spatialBlend > 0)
        volume = glm::mix(volume, Placed(source.GetTransform().Position(), volume),
                          std::clamp(source.spatialBlend, 0.0f, 1.0f));
    Start(ChunkOf(clip), volume, false);
}

void SdlAudioBackend::PlayAtPoint(const AudioClip& clip, Vec3 position, float volume) {
    Start(ChunkOf(clip), Placed(position, volume), false);
}

} // namespace pv::app
