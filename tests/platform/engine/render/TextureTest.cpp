#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Register.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"

using namespace pv;

namespace {

std::vector<std::uint8_t> Encode(int w, int h, bool jpeg) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(i % w * 255 / (w - 1)); // red grows to the right
        rgba[i * 4 + 1] = 0;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = 255;
    }
    std::vector<std::uint8_t> out;
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (jpeg) stbi_write_jpg_to_func(sink, &out, w, h, 4, rgba.data(), 95);
    else stbi_write_png_to_func(sink, &out, w, h, 4, rgba.data(), w * 4);
    return out;
}

TEST(TextureTest, LoadsPngAndJpegBytesAndKeepsItselfOnABrokenImage) {
    Engine engine;
    InstallMedia(engine);
    Texture& texture = Texture::Create(engine, 512, 512, "DXT1");
    EXPECT_EQ(texture.Width(), 512);

    ASSERT_TRUE(texture.LoadImage(Encode(8, 4, false)));
    EXPECT_EQ(texture.Width(), 8);
    EXPECT_EQ(texture.Height(), 4);
    EXPECT_EQ(texture.GetPixel(7, 0), (Color{1, 0, 1, 1}));
    EXPECT_EQ(texture.GetPixel(0, 3), (Color{0, 0, 1, 1}));
    const std::uint64_t version = texture.Version();

    std::vector<std::uint8_t> cut = Encode(16, 16, false);
    cut.resize(cut.size() / 2);
    const std::vector<std::vector<std::uint8_t>> broken = {{}, {'G', 'I', 'F', '8', '9', 'a'}, cut,
                                                            {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}};
    for (const auto& bytes : broken) {
        EXPECT_FALSE(texture.LoadImage(bytes));
        EXPECT_EQ(texture.Width(), 8);
        EXPECT_EQ(texture.GetPixel(7, 0), (Color{1, 0, 1, 1}));
        EXPECT_EQ(texture.Version(), version);
    }

    ASSERT_TRUE(texture.LoadImage(Encode(32, 16, true)));
    EXPECT_EQ(texture.Width(), 32);
    EXPECT_NEAR(texture.GetPixel(0, 0).b, 1, 0.05f);
}

TEST(TextureTest, SpriteFromATextureRectWithPivotAndPixelsPerUnit) {
    Engine engine;
    InstallMedia(engine);
    Texture& texture = Texture::Create(engine, 512, 256);
    Sprite& whole = Sprite::Create(engine, texture, {0, 0, 512, 256}, {0.5f, 0.5f}, 128);
    EXPECT_EQ(whole.texture.Get(), &texture);
    EXPECT_EQ(whole.WorldSize(), Vec2(4, 2));
    EXPECT_EQ(whole.PivotInPixels(), Vec2(256, 128));
    // A rect reaching past the texture is clipped to it.
    Sprite& corner = Sprite::Create(engine, texture, {500, 200, 64, 64}, {0, 0}, 0);
    EXPECT_EQ(corner.rect, Vec4(500, 200, 12, 56));
    EXPECT_FLOAT_EQ(corner.pixelsPerUnit, 100);
}

} // namespace
