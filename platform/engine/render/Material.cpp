/*
 * Holds a material's properties and fills them from code, from another material or from a JSON
 * file. The setters and CopyPropertiesFrom end in Changed(), which is how users of Version() learn
 * of an edit; Create and Load write the members directly, so what they return is still at version
 * 0. Load throws on the first malformed entry and passes over keys it does not know.
 */
#include "platform/engine/render/Material.h"

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/render/AssetFile.h"

namespace pv {

// The version rises even when the new value equals the old one, as in the other setters.
void Material::SetShader(std::string shader) {
    shader_ = std::move(shader);
    Changed();
}

void Material::SetMainTexture(Ref<Texture> texture) {
    mainTexture_ = texture;
    Changed();
}

void Material::SetColor(Color color) {
    color_ = color;
    Changed();
}

void Material::SetMainTextureScale(Vec2 scale) {
    mainTextureScale_ = scale;
    Changed();
}

void Material::SetMainTextureOffset(Vec2 offset) {
    mainTextureOffset_ = offset;
    Changed();
}

// Looks at the named properties only, not at the main colour or texture. A name stored with an
// empty texture reference still counts.
bool Material::HasProperty(const std::string& property) const {
    return floats_.contains(property) || colors_.contains(property) || textures_.contains(property);
}

// A missing name and a stored 0 read alike; HasProperty tells them apart.
float Material::GetFloat(const std::string& property) const {
    auto it = floats_.find(property);
    return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
    floats_[property] = value;
    Changed();
}

Color Material::GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color{} : it->second;
}

void Material::SetColor(const std::string& property, Color value) {
    colors_[property] = value;
    Changed();
}

Texture* Material::GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second.Get();
}

void Material::SetTexture(const std::string& property, Ref<Texture> texture) {
    textures_[property] = texture;
    Changed();
}

void Material::CopyPropertiesFrom(const Material& other) {
    // Copying a material onto itself changes nothing, so the version stays put and no refresh is
    // caused.
    if (&other == this) return;
    mainTexture_ = other.mainTexture_;
    mainTextureScale_ = other.mainTextureScale_;
    mainTextureOffset_ = other.mainTextureOffset_;
    color_ = other.color_;
    // The maps are replaced whole, not merged: a name that other lacks is gone from this material
    // afterwards.
    floats_ = other.floats_;
    colors_ = other.colors_;
    textures_ = other.textures_;
    Changed();
}

Material& Material::Create(Engine& engine, std::string shader) {
    auto material = std::make_unique<Material>();
    material->shader_ = std::move(shader);
    AssetLibrary& assets = engine.Assets();
    // The key takes the count from before this material is added: at a count of 3 it is
    // "generated:material:3". Distinct keys therefore depend on the count not returning to an
    // earlier value.
    return static_cast<Material&>(
        assets.Add("generated:material:" + std::to_string(assets.Count()), std::move(material)));
}

Material& Material::Instantiate(Engine& engine, const Material& original) {
    // The shader and the name are set here because CopyPropertiesFrom leaves both alone. Textures
    // are not duplicated; the copy refers to the same ones.
    Material& copy = Create(engine, original.shader_);
    copy.name = original.name + " (Instance)";
    copy.CopyPropertiesFrom(original);
    return copy;
}

namespace {
Color ColorFrom(const nlohmann::json& j, const std::string& where) {
    // The size is settled before any channel is indexed. [1, 0.5, 0] becomes (1, 0.5, 0, 1), and
    // values outside 0..1 pass unchanged.
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        throw std::runtime_error(where + ": expected a colour [r, g, b] or [r, g, b, a]");
    for (const auto& c : j)
        if (!c.is_number()) throw std::runtime_error(where + ": colour channels must be numbers");
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

Vec2 PairFrom(const nlohmann::json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw std::runtime_error(where + ": expected two numbers [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

Texture* TextureFrom(Engine& engine, const nlohmann::json& j, const std::string& where) {
    // An explicit null is a valid way to say "no texture"; a path that does not load is an error.
    if (j.is_null()) return nullptr;
    if (!j.is_string()) throw std::runtime_error(where + ": expected a texture path");
    std::string error;
    Texture* texture = engine.Assets().Load<Texture>(j.get<std::string>(), &error);
    if (!texture) throw std::runtime_error(where + ": " + error);
    return texture;
}
} // namespace

std::unique_ptr<Material> Material::Load(Engine& engine, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!AssetFile::Read(engine, path, bytes, error)) throw std::runtime_error(error);
    // With exceptions turned off, a syntax error yields a discarded value, which is not an object,
    // so the check below catches both bad JSON and a wrong top-level type.
    const nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!doc.is_object()) throw std::runtime_error("'" + path + "': not a JSON object");

    auto m = std::make_unique<Material>();
    // "props/Rock.json" gives the name "Rock".
    m->name = std::filesystem::path(path).stem().string();
    const std::string at = "'" + path + "'";
    if (doc.contains("shader")) {
        if (!doc["shader"].is_string()) throw std::runtime_error(at + " shader: expected text");
        m->shader_ = doc["shader"].get<std::string>();
    }
    if (doc.contains("color")) m->color_ = ColorFrom(doc["color"], at + " color");
    if (doc.contains("mainTexture")) m->mainTexture_ = TextureFrom(engine, doc["mainTexture"], at + " mainTexture");
    if (doc.contains("mainTextureScale"))
        m->mainTextureScale_ = PairFrom(doc["mainTextureScale"], at + " mainTextureScale");
    if (doc.contains("mainTextureOffset"))
        m->mainTextureOffset_ = PairFrom(doc["mainTextureOffset"], at + " mainTextureOffset");
    // Null means the section is absent and its loop is skipped. The key is checked first because
    // indexing a const JSON object by a missing key is undefined. A section that is present but
    // null is refused.
    auto section = [&](const char* key) -> const nlohmann::json* {
        if (!doc.contains(key)) return nullptr;
        if (!doc[key].is_object()) throw std::runtime_error(at + " " + key + ": expected an object of named values");
        return &doc[key];
    };
    if (const auto* floats = section("floats"))
        for (const auto& [key, value] : floats->items()) {
            if (!value.is_number()) throw std::runtime_error(at + " floats." + key + ": expected a number");
            m->floats_[key] = value.get<float>();
        }
    if (const auto* colors = section("colors"))
        for (const auto& [key, value] : colors->items()) m->colors_[key] = ColorFrom(value, at + " colors." + key);
    if (const auto* textures = section("textures"))
        for (const auto& [key, value] : textures->items())
            m->textures_[key] = TextureFrom(engine, value, at + " textures." + key);
    return m;
}

} // namespace pv
