/*
 * Checks how renderers share materials, how a renderer gets a copy of its own, and how broken
 * material files are reported. The fixture writes two JSON materials into a temporary data folder,
 * and Wall creates renderers that load the same file. Changes made through SharedMaterial
 * therefore reach the other users of that material, while GetMaterial detaches a renderer from
 * them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "platform/engine/Engine.h"
#include "platform/engine/render/MeshRenderer.h"
#include "platform/engine/render/Register.h"
#include "platform/engine/render/SpriteRenderer.h"

using namespace pv;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    MaterialTest() {
        InstallMedia(engine);
        folder = std::filesystem::temp_directory_path() / ("pv_material_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "materials");
        // The colour has three numbers; the copy compared later shows that the missing alpha reads
        // as 1.
        Write("materials/Wall.json", R"({"shader": "Standard", "color": [1, 1, 1], "floats": {"gloss": 0.2}})");
        Write("materials/Brick.json", R"({"shader": "Legacy/Diffuse", "color": [0.8, 0.2, 0.1, 1],
                                          "floats": {"gloss": 0.7, "bump": 1}})");
        engine.Scenes().SetDataFolder(folder.string());
    }
    ~MaterialTest() override { std::filesystem::remove_all(folder); }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // test loads it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(folder / name) << text; }

    MeshRenderer& Wall(const std::string& name) {
        auto& renderer = engine.CreateObject(name).Add<MeshRenderer>();
        renderer.sharedMaterials.push_back(engine.Assets().Load<Material>("materials/Wall.json"));
        return renderer;
    }

    Engine engine;
    std::filesystem::path folder;
};

TEST_F(MaterialTest, OverwritingASharedMaterialChangesEveryRendererThatUsesIt) {
    MeshRenderer& north = Wall("north");
    MeshRenderer& south = Wall("south");
    MeshRenderer& own = Wall("own");
    // The copy has to be taken before the shared material is overwritten, or it would start out
    // with the brick's values.
    Material& ownCopy = own.GetMaterial(); // its own copy from now on
    // Both loads of one path must give the same material, otherwise the overwrite below could not
    // reach south.
    ASSERT_EQ(north.SharedMaterial(), south.SharedMaterial());

    Material& brick = *engine.Assets().Load<Material>("materials/Brick.json");
    north.SharedMaterial()->CopyPropertiesFrom(brick);

    for (const MeshRenderer* r : {&north, &south}) {
        EXPECT_EQ(r->SharedMaterial()->GetColor(), (Color{0.8f, 0.2f, 0.1f, 1}));
        EXPECT_FLOAT_EQ(r->SharedMaterial()->GetFloat("bump"), 1);
        EXPECT_EQ(r->SharedMaterial()->Shader(), "Standard"); // properties only, not the shader
    }
    EXPECT_EQ(own.SharedMaterial(), &ownCopy);
    EXPECT_EQ(ownCopy.GetColor(), (Color{1, 1, 1, 1}));
    EXPECT_FLOAT_EQ(ownCopy.GetFloat("gloss"), 0.2f);
    // Only Brick.json defines bump, so finding it here would mean the copy was still tied to the
    // shared material.
    EXPECT_FALSE(ownCopy.HasProperty("bump"));
}

TEST_F(MaterialTest, MainTextureAndShaderOfARendererWithoutMaterial) {
    auto& sprite = engine.CreateObject("icon").Add<SpriteRenderer>();
    Texture& picture = Texture::Create(engine, 512, 512, "DXT1");
    // The renderer was given no material, so this call must supply one, with the sprite shader as
    // its default.
    Material& m = sprite.GetMaterial();
    EXPECT_EQ(m.Shader(), "Sprites/Default");
    m.SetMainTexture(&picture);
    m.SetShader("Unlit/Texture");
    EXPECT_EQ(sprite.SharedMaterial()->MainTexture(), &picture);
    EXPECT_EQ(sprite.SharedMaterial()->Shader(), "Unlit/Texture");
}

TEST_F(MaterialTest, BrokenMaterialFilesAreReportedAndLoadNothing) {
    // The file is valid JSON, but its colour is a string instead of an array, and the error has to
    // name that field.
    Write("materials/Bad.json", R"({"color": "red"})");
    std::string error;
    EXPECT_FALSE(engine.Assets().Load<Material>("materials/Bad.json", &error));
    EXPECT_NE(error.find("color"), std::string::npos);
    EXPECT_FALSE(engine.Assets().Load<Material>("materials/Missing.json", &error));
    EXPECT_FALSE(engine.Assets().Load<Material>("../outside.json", &error));
    EXPECT_NE(error.find("not a path inside the data folder"), std::string::npos);
}

} // namespace
