/*
 * Checks sound playback through AudioSource and the reading of sound files through AudioClip and
 * the asset loader. The playback tests use a recording backend that keeps plays, one-shots, stops
 * and sounds at a point as a list of events in call order, and compare that list with what they
 * asked for. The clip tests build a WAV in memory or damage a real OGG tone, then check the length
 * read from it or the reason given for refusing it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/AudioSource.h"
#include "platform/engine/audio/RecordingAudioBackend.h"
#include "platform/engine/audio/Register.h"
#include "platform/engine/render/Register.h"
#include "tests/support/TempFolder.h"

using namespace pv;

namespace {

using Kind = AudioEvent::Kind;

class AudioTest : public ::testing::Test {
protected:
    // The cast to a reference throws if InstallAudio hands back another kind of backend, so a
    // wrong setup fails here and not in a later check.
    AudioTest() : recorder(dynamic_cast<RecordingAudioBackend&>(InstallAudio(engine))) {}

    AudioClip& Clip(const std::string& name, float seconds) {
        return static_cast<AudioClip&>(engine.Assets().Add("sounds/" + name, AudioClip::Make(name, seconds)));
    }
    AudioSource& Source(const std::string& object, AudioClip* clip = nullptr, bool playOnAwake = false) {
        GameObject& go = engine.CreateObject(object);
        go.SetActive(false); // fields first, as a scene load sets them before enabling
        auto& source = go.Add<AudioSource>();
        source.clip = clip;
        source.playOnAwake = playOnAwake;
        go.SetActive(true);
        return source;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }

    // Declared before recorder: members are built in this order, and recorder's initialiser
    // already uses the engine.
    Engine engine;
    RecordingAudioBackend& recorder;
};

TEST_F(AudioTest, RecorderHearsPlaysOneShotsStopsAndSoundsAtAPoint) {
    AudioClip& music = Clip("music", 2);
    AudioClip& click = Clip("click", 0.1f);
    AudioSource& source = Source("Speaker", &music, true); // plays on enable
    // Moved before the one-shot, whose event must carry the speaker's position.
    source.GetTransform().SetPosition({1, 2, 3});
    source.PlayOneShot(click, 0.5f);
    // Playing again while the music runs adds a second Play event with no Stop in front of it.
    source.Play(); // restarts
    source.Stop();
    AudioSource::PlayClipAtPoint(engine, click, {4, 5, 6}, 0.8f);

    const auto& events = recorder.Events();
    // Play on enable, one-shot, restart, stop and the sound at a point make five. This has to be
    // an ASSERT, as the lines below index the list.
    ASSERT_EQ(events.size(), 5u);
    EXPECT_EQ(events[0].kind, Kind::Play);
    EXPECT_EQ(events[0].clip, "music");
    EXPECT_EQ(events[0].source, "Speaker");
    EXPECT_EQ(events[1].kind, Kind::OneShot);
    EXPECT_EQ(events[1].clip, "click");
    EXPECT_FLOAT_EQ(events[1].volume, 0.5f);
    EXPECT_EQ(events[1].position, Vec3(1, 2, 3));
    EXPECT_EQ(events[2].kind, Kind::Play);
    EXPECT_EQ(events[3].kind, Kind::Stop);
    EXPECT_EQ(events[4].kind, Kind::AtPoint);
    EXPECT_EQ(events[4].position, Vec3(4, 5, 6));
    // Both Play events count for the music. The click's two are the one-shot and the sound at a
    // point.
    EXPECT_EQ(recorder.TimesHeard("music"), 2);
    EXPECT_EQ(recorder.TimesHeard("click"), 2);
}

TEST_F(AudioTest, IsPlayingLastsTheClipLengthInUnscaledTimeOrForeverWhenLooping) {
    AudioSource& once = Source("once", &Clip("jingle", 0.5f));
    AudioSource& looped = Source("looped", &Clip("engine", 0.5f));
    looped.loop = true;
    once.Play();
    looped.Play();
    engine.GetClock().SetTimeScale(0); // a paused game still hears its sounds end
    // 20 frames are about 0.33 s, still inside the clip's 0.5 s. The 11 that follow make 31, one
    // past the 30 frames it lasts.
    Frames(20);
    EXPECT_TRUE(once.IsPlaying());
    Frames(11);
    EXPECT_FALSE(once.IsPlaying());
    EXPECT_TRUE(looped.IsPlaying());
    // A looping source does not end by itself; deactivating its object stops it and sends the
    // backend a Stop.
    looped.GetGameObject().SetActive(false);
    EXPECT_FALSE(looped.IsPlaying());
    EXPECT_EQ(recorder.Events().back().kind, Kind::Stop);
}

TEST_F(AudioTest, DisabledSourcePlaysNothingAndSaysSo) {
    AudioSource& source = Source("muted", &Clip("beep", 1));
    // Only the component is disabled; its object stays active. The refused play must leave no
    // event at all.
    source.SetEnabled(false);
    source.Play();
    EXPECT_TRUE(recorder.Events().empty());
    EXPECT_TRUE(engine.GetLog().Contains("Can not play a disabled audio source on 'muted'"));
}

// Builds a WAV file in memory: the RIFF header, a LIST chunk, a 16-byte fmt chunk and a data chunk
// of dataBytes zero bytes. The lambdas append to b in file order, so the order of the calls is the
// layout of the file.
std::vector<std::uint8_t> Wav(int rate, int channels, int bits, std::uint32_t dataBytes) {
    std::vector<std::uint8_t> b;
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(t[i]));
    };
    // WAV numbers are little-endian, so the lowest byte goes first: 8000, or 0x1F40, is written as
    // 40 1F 00 00.
    auto u32 = [&](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](std::uint16_t v) {
        b.push_back(v & 0xFF);
        b.push_back(static_cast<std::uint8_t>(v >> 8));
    };
    tag("RIFF");
    u32(36 + dataBytes);
    tag("WAVE");
    tag("LIST");
    u32(4);
    tag("INFO"); // a chunk the reader must step over
    tag("fmt ");
    u32(16);
    // Format code 1 is uncompressed PCM, where length follows directly from the byte count.
    u16(1);
    u16(static_cast<std::uint16_t>(channels));
    u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per sample frame: 8000 Hz with two channels of 16 bits gives
    // 32000 and 4.
    u32(static_cast<std::uint32_t>(rate * channels * bits / 8));
    u16(static_cast<std::uint16_t>(channels * bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    tag("data");
    u32(dataBytes);
    b.resize(b.size() + dataBytes, 0);
    return b;
}

TEST(AudioClipTest, LengthComesFromTheWavHeaderAndBadBytesAreRefused) {
    std::string error;
    // The size comes to 48000 bytes; at 32000 bytes a second that is 1.5 s.
    auto clip = AudioClip::FromBytes(Wav(8000, 2, 16, 8000 * 2 * 2 * 3 / 2), "shot", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_FLOAT_EQ(clip->length, 1.5f);
    EXPECT_EQ(clip->frequency, 8000);
    EXPECT_EQ(clip->channels, 2);

    // A RIFF/WAVE header with no chunks behind it: the signature is accepted, and the refusal must
    // name the missing fmt chunk.
    const std::vector<std::uint8_t> junk = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_FALSE(AudioClip::FromBytes(junk, "junk", error));
    EXPECT_NE(error.find("fmt"), std::string::npos);
    // Starts with the mark of an Ogg page, but too few bytes follow to make one.
    const std::vector<std::uint8_t> ogg = {'O', 'g', 'g', 'S', 1, 2, 3};
    EXPECT_FALSE(AudioClip::FromBytes(ogg, "broken", error));
    EXPECT_FALSE(AudioClip::FromBytes({}, "empty", error));
}

// tone.ogg: half a second of 440 Hz, 8000 samples a second, one channel (made by make_tone.sh).
std::vector<std::uint8_t> Tone() {
    // A fixture that can't be opened gives an empty vector, which the caller's size check turns
    // into a failure.
    std::ifstream in(PVGAME_TEST_DIR "/platform/engine/audio/fixtures/tone.ogg", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A cut or spoilt OGG file is refused with a reason and never crashes the reader (a Vorbis decoder's
// setup code did, on some spoilt headers).
TEST(AudioClipTest, CutAndSpoiltOggFilesAreRefusedWithAReason) {
    const std::vector<std::uint8_t> tone = Tone();
    ASSERT_GT(tone.size(), 1000u);
    std::string error;
    const auto whole = AudioClip::FromBytes(tone, "tone", error);
    ASSERT_TRUE(whole) << error;
    EXPECT_NEAR(whole->length, 0.5f, 0.001f);
    EXPECT_EQ(whole->frequency, 8000);
    EXPECT_EQ(whole->channels, 1);

    // Tries to read the bytes and returns whether a clip came out. A refusal must carry a one-line
    // reason; an accepted clip must keep the tone's rate and channel count, with a length no
    // greater than the original's.
    const auto read = [&](std::span<const std::uint8_t> bytes) {
        // The string is shared by all attempts; without this a reason left by an earlier one could
        // stand in for a missing reason.
        error.clear();
        const auto clip = AudioClip::FromBytes(bytes, "spoilt", error);
        if (!clip) {
            // The second wording is for input whose signature can't be recognised, such as a cut
            // that leaves fewer than the four bytes of OggS.
            EXPECT_TRUE(error.starts_with("OGG file ") || error == "neither a WAV nor an OGG file") << error;
            EXPECT_EQ(error.find('\n'), std::string::npos) << error;
            return false;
        }
        EXPECT_EQ(clip->frequency, 8000);
        EXPECT_EQ(clip->channels, 1);
        EXPECT_TRUE(std::isfinite(clip->length) && clip->length >= 0 && clip->length <= whole->length) << clip->length;
        return true;
    };
    // Every page is checked, so any cut and any changed byte is refused.
    for (std::size_t cut = 0; cut < tone.size(); ++cut) EXPECT_FALSE(read(std::span(tone).first(cut))) << cut;
    // A fixed seed, and mt19937's sequence is set by the standard, so a failing round can be
    // repeated from its number.
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> spoilt = tone;
        // Overwrites one to eight bytes. Positions start at 4, which keeps the OggS mark whole, so
        // the damage is met by the checks behind the signature.
        for (int e = 0; e < 1 + round % 8; ++e)
            spoilt[4 + random() % (spoilt.size() - 4)] = static_cast<std::uint8_t>(random());
        // A random byte can equal the one it replaces. A copy that ends up unchanged is still a
        // valid file and is left out.
        if (spoilt != tone) {
            EXPECT_FALSE(read(spoilt)) << round;
        }
    }
}

// Through the asset loader (a scene's clip field), a damaged sound file is one line naming it.
TEST(AudioClipTest, ADamagedSoundFileIsOneLineNamingIt) {
    test::TempFolder data{"audio-data"};
    std::filesystem::create_directories(data / "sounds");
    const std::vector<std::uint8_t> tone = Tone();
    // The temporary stream is closed at the end of the statement, so the 200 bytes are on disk
    // before the loader looks for them.
    std::ofstream(data / "sounds" / "cut.ogg", std::ios::binary).write(reinterpret_cast<const char*>(tone.data()), 200);
    // The length is given because the literal holds NUL bytes: 8 for RIFF and its size, 4 for WAVE
    // and 8 of junk make 20.
    std::ofstream(data / "sounds" / "noise.wav", std::ios::binary) << std::string("RIFF\x10\0\0\0WAVEjunkjunk", 20);
    Engine engine;
    InstallMedia(engine);
    engine.Scenes().SetDataFolder(data.Path().string());
    const ClassInfo& cls = *engine.Classes().Find<AudioClip>();
    const std::pair<std::string, std::string> cases[] = {
        {"sounds/cut.ogg", "'sounds/cut.ogg': OGG file damaged: the page at byte 58 is cut short"},
        {"sounds/noise.wav", "'sounds/noise.wav': WAV file without a usable fmt and data chunk"},
    };
    for (const auto& [path, message] : cases) {
        std::string error;
        EXPECT_EQ(engine.Assets().Load(cls, path, &error), nullptr) << path;
        // Only the start of the message is compared; more text may follow on the same line.
        EXPECT_TRUE(error.starts_with(message)) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    engine.RunFrame();
}

} // namespace
