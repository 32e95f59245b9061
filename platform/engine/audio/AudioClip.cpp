#include "platform/engine/audio/AudioClip.h"

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include <stb/stb_vorbis.h>

#include "platform/engine/render/AssetFile.h"

namespace pv {

namespace {
std::uint32_t ReadU32(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
           static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t ReadU16(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
bool HasTag(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

/// Walks the RIFF chunks for "fmt " and "data"; the length is the data size over the frame size.
bool ReadWav(std::span<const std::uint8_t> b, AudioClip& clip, std::string& error) {
    int channels = 0, rate = 0, bits = 0;
    std::uint64_t dataBytes = 0;
    bool haveData = false;
    for (std::size_t at = 12; at + 8 <= b.size();) {
        const std::uint32_t size = ReadU32(b, at + 4);
        const std::size_t body = at + 8;
        if (HasTag(b, at, "fmt ") && size >= 16 && body + 16 <= b.size()) {
            channels = ReadU16(b, body + 2);
            rate = static_cast<int>(ReadU32(b, body + 4));
            bits = ReadU16(b, body + 14);
        } else if (HasTag(b, at, "data")) {
            // A writer that streamed the file may leave the size open: take what is there.
            dataBytes = std::min<std::uint64_t>(size, b.size() - body);
            haveData = true;
        }
        at = body + size + (size & 1u);
    }
    if (channels <= 0 || rate <= 0 || bits <= 0 || !haveData) {
        error = "WAV file without a usable fmt and data chunk";
        return false;
    }
    const std::uint64_t frameBytes = static_cast<std::uint64_t>(channels) * static_cast<std::uint64_t>((bits + 7) / 8);
    clip.channels = channels;
    clip.frequency = rate;
    clip.length = static_cast<float>(static_cast<double>(dataBytes / frameBytes) / rate);
    return true;
}

bool ReadOgg(std::span<const std::uint8_t> b, AudioClip& clip, std::string& error) {
    int code = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(b.data(), static_cast<int>(b.size()), &code, nullptr);
    if (!vorbis) {
        error = "OGG file that is not Vorbis or is damaged (stb_vorbis error " + std::to_string(code) + ")";
        return false;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    clip.channels = info.channels;
    clip.frequency = static_cast<int>(info.sample_rate);
    clip.length = stb_vorbis_stream_length_in_seconds(vorbis);
    stb_vorbis_close(vorbis);
    return true;
}
} // namespace

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::span<const std::uint8_t> bytes, std::string name,
                                                std::string& error) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    bool ok = false;
    if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE")) ok = ReadWav(bytes, *clip, error);
    else if (HasTag(bytes, 0, "OggS")) ok = ReadOgg(bytes, *clip, error);
    else error = "neither a WAV nor an OGG file";
    return ok ? std::move(clip) : nullptr;
}

std::unique_ptr<AudioClip> AudioClip::Make(std::string name, float seconds, int frequency, int channels) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    clip->length = seconds;
    clip->frequency = frequency;
    clip->channels = channels;
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::Load(Engine& engine, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!AssetFile::Read(engine, path, bytes, error)) throw std::runtime_error(error);
    auto clip = FromBytes(bytes, std::filesystem::path(path).stem().string(), error);
    if (!clip) throw std::runtime_error("'" + path + "': " + error);
    return clip;
}

} // namespace pv
