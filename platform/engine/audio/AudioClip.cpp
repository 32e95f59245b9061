#include "platform/engine/audio/AudioClip.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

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

std::uint64_t ReadU64(std::span<const std::uint8_t> b, std::size_t at) {
    return static_cast<std::uint64_t>(ReadU32(b, at)) | static_cast<std::uint64_t>(ReadU32(b, at + 4)) << 32;
}

/// The CRC of Ogg pages (polynomial 0x04c11db7, not reflected, from 0), continued over `bytes`.
std::uint32_t OggCrc(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t r = i << 24;
            for (int bit = 0; bit < 8; ++bit) r = (r & 0x80000000u) ? (r << 1) ^ 0x04c11db7u : r << 1;
            t[i] = r;
        }
        return t;
    }();
    for (std::uint8_t byte : bytes) crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xffu];
    return crc;
}

struct OggPage {
    std::uint64_t granule = 0; ///< samples decoded by the end of the page; all ones: none ends here
    std::uint32_t serial = 0;
    bool endsTheStream = false;
    std::span<const std::uint8_t> body;
    std::size_t size = 0;
};

/// The page at `at`; an error when it is not a page, is cut short or fails its checksum.
bool ReadOggPage(std::span<const std::uint8_t> b, std::size_t at, OggPage& page, std::string& error) {
    const auto damaged = [&](const char* what) {
        error = "OGG file damaged: the page at byte " + std::to_string(at) + " " + what;
        return false;
    };
    if (!HasTag(b, at, "OggS")) return damaged("does not start with OggS");
    if (b.size() - at < 27 || b.size() - at < 27u + b[at + 26]) return damaged("is cut short");
    const std::size_t header = 27u + b[at + 26];
    std::size_t bodySize = 0;
    for (std::size_t i = at + 27; i < at + header; ++i) bodySize += b[i];
    if (b.size() - at - header < bodySize) return damaged("is cut short");
    const std::uint8_t noCrc[4] = {0, 0, 0, 0};
    std::uint32_t crc = OggCrc(0, b.subspan(at, 22));
    crc = OggCrc(crc, noCrc);
    crc = OggCrc(crc, b.subspan(at + 26, header + bodySize - 26));
    if (crc != ReadU32(b, at + 22)) return damaged("fails its checksum");
    page.granule = ReadU64(b, at + 6);
    page.serial = ReadU32(b, at + 14);
    page.endsTheStream = (b[at + 5] & 0x04u) != 0;
    page.body = b.subspan(at + header, bodySize);
    page.size = header + bodySize;
    return true;
}

/// Reads the Vorbis identification header (channels, rate) of the first page and the length from
/// the sample count of the page that ends the stream, checking every page on the way. Nothing is decoded, and a
/// damaged file cannot reach a decoder's setup code.
bool ReadOgg(std::span<const std::uint8_t> b, AudioClip& clip, std::string& error) {
    OggPage first;
    if (!ReadOggPage(b, 0, first, error)) return false;
    static constexpr std::uint8_t kIdentification[] = {1, 'v', 'o', 'r', 'b', 'i', 's'};
    const std::span<const std::uint8_t> id = first.body;
    if (id.size() < 30 || std::memcmp(id.data(), kIdentification, sizeof kIdentification) != 0 || ReadU32(id, 7) != 0) {
        error = "OGG file that is not Vorbis (its first page holds no Vorbis identification header)";
        return false;
    }
    const int channels = id[11];
    const std::uint32_t rate = ReadU32(id, 12);
    if (channels == 0 || rate == 0 || rate > 1'000'000) {
        error = "OGG file with " + std::to_string(channels) + " channel(s) at " + std::to_string(rate) +
                " samples a second";
        return false;
    }
    std::uint64_t samples = 0;
    bool ended = first.endsTheStream;
    for (std::size_t at = first.size; at < b.size() && !ended;) {
        OggPage page;
        if (!ReadOggPage(b, at, page, error)) return false;
        if (page.serial == first.serial) {
            if (page.granule != ~std::uint64_t{0}) samples = page.granule;
            ended = page.endsTheStream;
        }
        at += page.size;
    }
    // A file cut between two pages: only the end-of-stream mark of the last page tells.
    if (!ended) {
        error = "OGG file cut short: no page ends its stream";
        return false;
    }
    clip.channels = channels;
    clip.frequency = static_cast<int>(rate);
    clip.length = static_cast<float>(static_cast<double>(samples) / rate);
    return true;
}
} // namespace

std::unique_ptr<AudioClip> AudioClip::FromBytes(std::span<const std::uint8_t> bytes, std::string name,
                                                std::string& error) {
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::move(name);
    bool ok = false;
    if (HasTag(bytes, 0, "RIFF") && HasTag(bytes, 8, "WAVE"))
        ok = ReadWav(bytes, *clip, error);
    else if (HasTag(bytes, 0, "OggS"))
        ok = ReadOgg(bytes, *clip, error);
    else
        error = "neither a WAV nor an OGG file";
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
