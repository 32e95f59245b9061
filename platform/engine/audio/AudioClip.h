#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/engine/files/Asset.h"

namespace pv {

class Engine;

/// A sound: its name and what its file header says (length, rate, channels). Headless, nothing is
/// decoded; the desktop player's backend streams the file itself.
class AudioClip final : public Asset {
public:
    std::string name;
    float length = 0;  ///< seconds
    int frequency = 0; ///< samples per second
    int channels = 0;

    /// A clip from WAV (RIFF PCM or float) or OGG Vorbis bytes; null with a reason when they are neither.
    static std::unique_ptr<AudioClip> FromBytes(std::span<const std::uint8_t> bytes, std::string name,
                                                std::string& error);
    /// A clip of a given length, made in code (tests, generated sounds).
    static std::unique_ptr<AudioClip> Make(std::string name, float seconds, int frequency = 44100, int channels = 1);
    /// The asset loader: a .wav or .ogg file under the data folder.
    static std::unique_ptr<AudioClip> Load(Engine& engine, const std::string& path);
};

} // namespace pv
