#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/files/Asset.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/render/Texture.h"

namespace pv {

class Engine;

/// How a surface looks: a shader name, a main texture and colour, and named float, colour and
/// texture properties. A material loaded from a path is shared by everything that names the path,
/// so a change to it reaches every renderer that uses it.
class Material final : public Asset {
public:
    static constexpr const char* kDefaultShader = "Standard";

    std::string name;

    const std::string& Shader() const { return shader_; }
    void SetShader(std::string shader);
    Texture* MainTexture() const { return mainTexture_.Get(); }
    void SetMainTexture(Ref<Texture> texture);
    Color GetColor() const { return color_; }
    void SetColor(Color color);
    /// How often the main texture repeats across the mesh's texture coordinates, and where it starts.
    Vec2 MainTextureScale() const { return mainTextureScale_; }
    void SetMainTextureScale(Vec2 scale);
    Vec2 MainTextureOffset() const { return mainTextureOffset_; }
    void SetMainTextureOffset(Vec2 offset);

    bool HasProperty(const std::string& property) const;
    float GetFloat(const std::string& property) const; ///< 0 when absent
    void SetFloat(const std::string& property, float value);
    Color GetColor(const std::string& property) const; ///< opaque white when absent
    void SetColor(const std::string& property, Color value);
    Texture* GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, Ref<Texture> texture);

    /// Takes every property of other (main texture and its placement, colour and the named ones, which replace this
    /// material's own); the shader and the name stay.
    void CopyPropertiesFrom(const Material& other);
    /// Bumped on every change, so that a renderer knows to refresh what it uploaded.
    std::uint64_t Version() const { return version_; }

    /// A new material owned by the engine's asset library.
    static Material& Create(Engine& engine, std::string shader = kDefaultShader);
    /// A copy of a material (shader included) owned by the asset library, named "<name> (Instance)".
    static Material& Instantiate(Engine& engine, const Material& original);
    /// The asset loader: a JSON file {"shader", "color", "mainTexture", "mainTextureScale",
    /// "mainTextureOffset", "floats", "colors", "textures"}.
    static std::unique_ptr<Material> Load(Engine& engine, const std::string& path);

private:
    void Changed() { ++version_; }

    std::string shader_ = kDefaultShader;
    Ref<Texture> mainTexture_;
    Color color_{1, 1, 1, 1};
    Vec2 mainTextureScale_{1, 1};
    Vec2 mainTextureOffset_{0, 0};
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, Color, std::less<>> colors_;
    std::map<std::string, Ref<Texture>, std::less<>> textures_;
    std::uint64_t version_ = 0;
};

} // namespace pv
