#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <SDL_mixer.h>

#include "app/player/SdlAudioBackend.h"
#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/Register.h"

using namespace pv;
using namespace pv::app;

namespace {
std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// An engine whose audio service plays through SDL_mixer, reading the project's own files.
class SdlAudioBackendInEngine : public ::testing::Test {
protected:
    void SetUp() override {
        engine.Scenes().SetDataFolder(PVGAME_TEST_DIR "/..");
        std::string error;
        auto opened = SdlAudioBackend::Open(engine, error);
        ASSERT_TRUE(opened) << error;
        InstallAudio(engine, std::move(opened));
    }
    Engine engine;
};
} // namespace

// The reference tone that scripts/make_sounds.py writes: half a second of 440 Hz through OGG Vorbis.
TEST(SdlAudioBackend, DecodesOurOggToneAtItsLengthAndPitch) {
    Engine engine;
    std::string error;
    auto backend = SdlAudioBackend::Open(engine, error);
    ASSERT_TRUE(backend) << error;
    const std::vector<std::uint8_t> bytes = ReadBytes(PVGAME_TEST_DIR "/../assets/sounds/tone_a440.ogg");
    ASSERT_FALSE(bytes.empty());

    DecodedSound sound;
    ASSERT_TRUE(SdlAudioBackend::Decode(bytes, sound, error)) << error;
    EXPECT_NEAR(sound.Seconds(), 0.5, 0.02);
    // Upward zero crossings of the first channel: one per cycle.
    int crossings = 0;
    double energy = 0;
    const auto channels = static_cast<std::size_t>(sound.channels);
    for (std::size_t i = channels; i < sound.samples.size(); i += channels) {
        if (sound.samples[i - channels] < 0 && sound.samples[i] >= 0) ++crossings;
        energy += static_cast<double>(sound.samples[i]) * sound.samples[i];
    }
    const double rms = std::sqrt(energy / (static_cast<double>(sound.samples.size()) / channels));
    EXPECT_NEAR(crossings / sound.Seconds(), 440, 8);
    EXPECT_GT(rms, 0.2 * 32767 * 0.5);

    const std::uint8_t garbage[] = {'n', 'o', 'p', 'e', 0, 1, 2, 3};
    EXPECT_FALSE(SdlAudioBackend::Decode(garbage, sound, error));
    EXPECT_FALSE(error.empty());
}

// A source's clip on a mixer channel of its own: playing, looping, stopped.
TEST_F(SdlAudioBackendInEngine, SourcesPlayAndStopTheirClips) {
    std::string error;
    AudioClip* tone = engine.Assets().Load<AudioClip>("assets/sounds/tone_a440.ogg", &error);
    ASSERT_TRUE(tone) << error;

    auto& source = engine.CreateObject("Speaker").Add<AudioSource>();
    source.clip = tone;
    source.loop = true;
    source.Play();
    EXPECT_EQ(Mix_Playing(-1), 1);
    source.PlayOneShot(*tone);
    EXPECT_EQ(Mix_Playing(-1), 2) << "a one-shot over the clip";
    source.Stop();
    EXPECT_EQ(Mix_Playing(-1), 1) << "Stop ends the source's clip, not its one-shots";
    Mix_HaltChannel(-1);
    EXPECT_TRUE(engine.GetLog().Lines().empty());
}

// Every sound file of ours (assets/sounds, sounds/): SDL_mixer decodes it, at the length that the
// headless reader of its header gives the clip, so the window plays what the recording backend
// stands in for.
TEST_F(SdlAudioBackendInEngine, EverySoundOfOursDecodesAtItsLength) {
    std::string error;
    const std::filesystem::path project = PVGAME_TEST_DIR "/..";
    int files = 0;
    for (const char* folder : {"assets/sounds", "sounds"})
        for (const auto& entry : std::filesystem::recursive_directory_iterator(project / folder)) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".ogg" && ext != ".wav") continue;
            ++files;
            const std::string path = std::filesystem::relative(entry.path(), project).string();
            const AudioClip* clip = engine.Assets().Load<AudioClip>(path, &error);
            ASSERT_TRUE(clip) << path << ": " << error;
            DecodedSound sound;
            ASSERT_TRUE(SdlAudioBackend::Decode(ReadBytes(entry.path()), sound, error)) << path << ": " << error;
            EXPECT_NEAR(sound.Seconds(), clip->length, 0.02) << path;
            EXPECT_GT(sound.Seconds(), 0.03) << path;
        }
    EXPECT_GE(files, 13);
    // The gameplay music loops every four bars at 120 beats a minute.
    const AudioClip* music = engine.Assets().Load<AudioClip>("assets/sounds/gameplay_music.ogg", &error);
    ASSERT_TRUE(music) << error;
    EXPECT_NEAR(music->length, 8.0, 0.01);
}
