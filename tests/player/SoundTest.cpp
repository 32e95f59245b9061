#include <gtest/gtest.h>

#include <cmath>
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

// The reference tone that scripts/make_sounds.py writes: half a second of 440 Hz through OGG Vorbis.
TEST(SdlAudioBackend, DecodesOurOggToneAtItsLengthAndPitch) {
    Engine engine;
    std::string error;
    auto backend = SdlAudioBackend::Open(engine, error);
    ASSERT_TRUE(backend) << error;
    std::ifstream file(PVGAME_TEST_DIR "/../assets/sounds/tone_a440.ogg", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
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

// A source's clip on a mixer channel of its own: playing, looping, stopped; the dialogs' sounds
// of the gameplay scene load from their files.
TEST(SdlAudioBackend, SourcesPlayAndStopTheirClips) {
    Engine engine;
    engine.Scenes().SetDataFolder(PVGAME_TEST_DIR "/..");
    std::string error;
    auto opened = SdlAudioBackend::Open(engine, error);
    ASSERT_TRUE(opened) << error;
    InstallAudio(engine, std::move(opened));
    AudioClip* tone = engine.Assets().Load<AudioClip>("assets/sounds/tone_a440.ogg", &error);
    ASSERT_TRUE(tone) << error;
    for (const char* sound : {"button_click", "level_complete", "level_fail", "gunshot", "explosion"})
        EXPECT_TRUE(engine.Assets().Load<AudioClip>(std::string("assets/sounds/") + sound + ".ogg", &error)) << error;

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
