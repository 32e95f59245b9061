/*
 * Creates clips, either from values in code or from a JSON asset file. Load reads the bytes,
 * starts from a clip with defaults and then overrides the fields present in the file. Unreadable
 * files and invalid lengths or wrap modes end in an exception that carries the message.
 */
#include "platform/engine/animation/AnimationClip.h"

#include <filesystem>
#include <stdexcept>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/render/AssetFile.h"

namespace pv {

std::unique_ptr<AnimationClip> AnimationClip::Make(std::string name, float length, WrapMode wrap) {
    auto clip = std::make_unique<AnimationClip>();
    clip->name = std::move(name);
    clip->length = length;
    clip->wrapMode = wrap;
    return clip;
}

std::unique_ptr<AnimationClip> AnimationClip::Load(Engine& engine, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!AssetFile::Read(engine, path, bytes, error)) throw std::runtime_error(error);
    // With exceptions off, a syntax error gives a discarded value, which is not an object and so
    // fails the next test.
    const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!doc.is_object()) throw std::runtime_error("'" + path + "': not a JSON object");
    const std::string at = "'" + path + "' ";
    // Without a "name" the file name minus its extension is used; without a "length" the clip
    // lasts 1 second.
    auto clip = Make(doc.value("name", std::filesystem::path(path).stem().string()), 1);
    if (doc.contains("length")) {
        if (!doc["length"].is_number() || doc["length"].get<float>() < 0)
            throw std::runtime_error(at + "length: expected a number of seconds, at least 0");
        clip->length = doc["length"].get<float>();
    }
    // Unlike length, a frameRate that is not a number is passed over and the default of 60 stays.
    if (doc.contains("frameRate") && doc["frameRate"].is_number()) clip->frameRate = doc["frameRate"].get<float>();
    if (doc.contains("wrapMode")) {
        const auto& w = doc["wrapMode"];
        // Anything but an integer becomes -1 and fails the test below, so 1.0 and "1" are refused
        // as well.
        const int value = w.is_number_integer() ? w.get<int>() : -1;
        if (value != 0 && value != 1 && value != 2 && value != 4 && value != 8)
            throw std::runtime_error(at + "wrapMode: expected 0, 1, 2, 4 or 8");
        clip->wrapMode = static_cast<WrapMode>(value);
    }
    return clip;
}

} // namespace pv
