/*
 * Checks decoding of PNG and JPEG data into textures, sprite rectangles, and the refusal of
 * damaged or lying images. Encode makes sound pictures in memory, and PngClaiming makes small
 * files whose header promises a size the data cannot fill. Most tests load a good picture first,
 * then feed bad data and check that the good one is still there. The last test decodes a stored
 * file in a child process with little address space, so that an oversized allocation would fail
 * there.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <stb/stb_image_write.h>

#include "platform/engine/Engine.h"
#include "platform/engine/render/Register.h"
#include "platform/engine/render/Sprite.h"
#include "platform/engine/render/Texture.h"
#include "tests/support/TempFolder.h"

using namespace pv;

namespace {

std::vector<std::uint8_t> Encode(int w, int h, bool jpeg) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w * h * 4));
    for (int i = 0; i < w * h; ++i) {
        // The width must be at least 2, as w - 1 is the divisor. With w = 8, column 0 gives 0 and
        // column 7 gives 7 * 255 / 7 = 255.
        rgba[i * 4 + 0] = static_cast<std::uint8_t>(i % w * 255 / (w - 1)); // red grows to the right
        rgba[i * 4 + 1] = 0;
        rgba[i * 4 + 2] = 255;
        rgba[i * 4 + 3] = 255;
    }
    std::vector<std::uint8_t> out;
    // The encoder may hand over its output in several pieces, so each call appends. Capturing
    // nothing lets the lambda pass as a C callback, with the vector travelling through the context
    // pointer.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
    };
    if (jpeg)
        stbi_write_jpg_to_func(sink, &out, w, h, 4, rgba.data(), 95);
    else
        stbi_write_png_to_func(sink, &out, w, h, 4, rgba.data(), w * 4);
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
    // A refused image must leave the version alone too, not just the pixels.
    const std::uint64_t version = texture.Version();

    std::vector<std::uint8_t> cut = Encode(16, 16, false);
    cut.resize(cut.size() / 2);
    // In order: no data, the signature of another format, half a real PNG, and a PNG signature
    // with almost nothing after it.
    const std::vector<std::vector<std::uint8_t>> broken = {
        {}, {'G', 'I', 'F', '8', '9', 'a'}, cut, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0}};
    for (const auto& bytes : broken) {
        EXPECT_FALSE(texture.LoadImage(bytes));
        EXPECT_EQ(texture.Width(), 8);
        EXPECT_EQ(texture.GetPixel(7, 0), (Color{1, 0, 1, 1}));
        EXPECT_EQ(texture.Version(), version);
    }

    ASSERT_TRUE(texture.LoadImage(Encode(32, 16, true)));
    EXPECT_EQ(texture.Width(), 32);
    // JPEG is lossy, so blue is compared with a tolerance rather than exactly.
    EXPECT_NEAR(texture.GetPixel(0, 0).b, 1, 0.05f);
}

TEST(TextureTest, SpriteFromATextureRectWithPivotAndPixelsPerUnit) {
    Engine engine;
    InstallMedia(engine);
    Texture& texture = Texture::Create(engine, 512, 256);
    Sprite& whole = Sprite::Create(engine, texture, {0, 0, 512, 256}, {0.5f, 0.5f}, 128);
    EXPECT_EQ(whole.texture.Get(), &texture);
    // 512 / 128 = 4 units wide and 256 / 128 = 2 high; the pivot of one half lands on pixel (256,
    // 128).
    EXPECT_EQ(whole.WorldSize(), Vec2(4, 2));
    EXPECT_EQ(whole.PivotInPixels(), Vec2(256, 128));
    // A rect reaching past the texture is clipped to it.
    Sprite& corner = Sprite::Create(engine, texture, {500, 200, 64, 64}, {0, 0}, 0);
    // From x = 500 there are 512 - 500 = 12 pixels left, and from y = 200 there are 256 - 200 =
    // 56.
    EXPECT_EQ(corner.rect, Vec4(500, 200, 12, 56));
    // The zero passed as pixels per unit is replaced by 100.
    EXPECT_FLOAT_EQ(corner.pixelsPerUnit, 100);
}

// A PNG signature and header chunk claiming a size, followed by a little compressed data that is
// nowhere near enough for it.
std::vector<std::uint8_t> PngClaiming(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores numbers with the highest byte first, so 8193 is written as 0, 0, 32, 1.
    for (std::uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
    b.insert(b.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0}); // 8-bit RGBA, then a CRC (not checked)
    b.insert(b.end(), {0, 0, 0, 4, 'I', 'D', 'A', 'T', 0x78, 0x9c, 0x63, 0x60, 0, 0, 0, 0});
    b.insert(b.end(), {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82});
    return b;
}

// Cut, spoilt and lying images are refused (the texture keeps its picture) and never crash. A cut
// that loses only the end marker still holds the whole picture; a spoilt image that decodes has
// the pixels its header promises.
TEST(TextureTest, CutSpoiltAndOversizedImagesAreRefusedWithoutACrash) {
    Engine engine;
    InstallMedia(engine);
    Texture& texture = Texture::Create(engine, 2, 2);
    const std::vector<std::uint8_t> png = Encode(16, 8, false);
    ASSERT_TRUE(texture.LoadImage(png));
    const std::vector<std::uint8_t> picture(texture.Pixels().begin(), texture.Pixels().end());
    // The size is compared first because std::equal reads as many bytes from the texture as the
    // saved picture has, 16 * 8 * 4 = 512.
    const auto isWhole = [&] {
        return texture.Width() == 16 && texture.Height() == 8 &&
               std::equal(picture.begin(), picture.end(), texture.Pixels().begin());
    };
    int refused = 0;
    for (std::size_t cut = 0; cut < png.size(); ++cut) {
        refused += !texture.LoadImage(std::span(png).first(cut));
        EXPECT_TRUE(isWhole()) << cut;
    }
    EXPECT_GE(refused, static_cast<int>(png.size()) - 12); // all but cuts into the 12-byte end chunk
    const std::vector<std::uint8_t> jpeg = Encode(16, 8, true);
    // A cut JPEG may still decode in part, so the result is ignored and surviving the call is the
    // check. The PNG is loaded again afterwards because the picture may have changed.
    for (std::size_t cut = 0; cut < jpeg.size(); cut += 7) texture.LoadImage(std::span(jpeg).first(cut));
    ASSERT_TRUE(texture.LoadImage(png));
    // 8193 is one over the limit for a side. 8192 x 8192 keeps within that limit but has 67108864
    // pixels, more than the 16777216 allowed in all.
    const std::pair<std::uint32_t, std::uint32_t> claims[] = {
        {100000, 100000}, {8193, 1}, {1, 0x7fffffff}, {0, 0}, {8192, 8192}};
    for (const auto& [w, h] : claims) {
        EXPECT_FALSE(texture.LoadImage(PngClaiming(w, h))) << w << " x " << h;
        EXPECT_TRUE(isWhole());
    }
    // The fixed seed gives the same sequence in each run, so a failing round can be repeated.
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> spoilt = round % 2 ? png : jpeg;
        // One to six bytes are overwritten, from offset 8 on. The PNG signature fills the first
        // eight bytes and stays intact, so the damage gets past the format check.
        for (int e = 0; e < 1 + round % 6; ++e)
            spoilt[8 + random() % (spoilt.size() - 8)] = static_cast<std::uint8_t>(random());
        if (texture.LoadImage(spoilt)) {
            EXPECT_EQ(texture.Pixels().size(),
                      static_cast<std::size_t>(texture.Width()) * static_cast<std::size_t>(texture.Height()) * 4);
        }
    }
    std::vector<std::uint8_t> garbage(4096);
    for (auto& byte : garbage) byte = static_cast<std::uint8_t>(random());
    EXPECT_FALSE(texture.LoadImage(garbage));
}

// Through the asset loader (a scene's texture field), a broken image file is one line naming it.
TEST(TextureTest, ABrokenImageFileIsOneLineNamingIt) {
    test::TempFolder data{"texture-data"};
    std::filesystem::create_directories(data / "textures");
    const auto write = [&](const std::string& name, const std::vector<std::uint8_t>& bytes) {
        std::ofstream(data / "textures" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    std::vector<std::uint8_t> cut = Encode(16, 16, false);
    cut.resize(cut.size() / 2);
    const std::pair<const char*, std::vector<std::uint8_t>> files[] = {
        {"cut.png", cut}, {"huge.png", PngClaiming(100000, 100000)}, {"text.png", {'h', 'e', 'l', 'l', 'o'}}};
    for (const auto& [name, bytes] : files) write(name, bytes);
    Engine engine;
    InstallMedia(engine);
    engine.Scenes().SetDataFolder(data.Path().string());
    const ClassInfo& cls = *engine.Classes().Find<Texture>();
    // Byte 33 is where the second chunk starts: 8 bytes of signature plus 25 for the header chunk
    // (length 4, type 4, data 13, checksum 4). The text stops before the claimed length, which
    // depends on the encoder.
    const std::pair<std::string, std::string> reasons[] = {
        {"textures/cut.png", "its chunk 'IDAT' at byte 33 claims "},
        {"textures/huge.png", "100000 x 100000 pixels is more than the 8192 a side and 16777216 in all"},
        {"textures/text.png", "neither a PNG nor a JPEG file"}};
    for (const auto& [path, reason] : reasons) {
        std::string error;
        EXPECT_EQ(engine.Assets().Load(cls, path, &error), nullptr) << path;
        // Searching backwards from position 0 can match only at the start, so this tests that the
        // message begins with the expected text.
        EXPECT_EQ(error.rfind("'" + path + "' is not a readable PNG or JPEG image: " + reason, 0), 0u) << error;
    }
    engine.RunFrame();
}

// Found by the image fuzz target: an 8 x 2 picture whose second data chunk claims 1,258,291,277
// bytes in a file of 227. The decoder sized its buffer by that length (2 GB) before finding the
// file too short. In a child whose address space leaves no room for such a buffer, the image is
// refused from its chunk lengths alone, and a sound picture still decodes there.
int DecodeTheFindingInLittleMemory(const std::filesystem::path& finding) {
    std::ifstream in(finding, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // A file that cannot be opened reads as empty and ends here as well. Each check has its own
    // exit code, which the parent prints.
    if (bytes.size() != 227) return 10;
    std::ifstream status("/proc/self/status");
    std::string line;
    rlim_t used = 0;
    // The kernel gives VmSize in kB, hence the factor 1024; the conversion skips the leading
    // blanks and stops at the unit.
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) used = std::stoull(line.substr(7)) * 1024;
    const rlim_t room = 256u << 20;
    // The limit counts the address space already in use, so the 256 MiB of room is added to the
    // current size. A fixed limit could lie below what the process already has mapped.
    const rlimit limit{used + room, used + room};
    if (used == 0 || ::setrlimit(RLIMIT_AS, &limit) != 0) return 11;
    Texture texture(2, 2);
    std::string why;
    if (texture.LoadImage(bytes, why)) return 12;
    // The numbers add up to the file: 122 bytes before the chunk, 8 for its length and type, and
    // 97 left make 227.
    if (why != "its chunk 'IDAT' at byte 122 claims 1258291277 bytes, but the file ends 97 bytes later") return 13;
    if (texture.Width() != 2) return 14;
    // A sound picture shows that the limit itself does not stop decoding. The old reason must also
    // be cleared on success.
    if (!texture.LoadImage(Encode(64, 32, false), why) || !why.empty() || texture.Width() != 64) return 15;
    return 0;
}

TEST(TextureTest, AChunkLongerThanTheFileIsRefusedBeforeAnythingIsAllocated) {
    const std::filesystem::path finding =
        std::filesystem::path(PVGAME_TEST_DIR) / ".." / "fuzz" / "corpus" / "image" / "idat-claims-1gb.png";
    // The address space limit cannot be undone for the rest of the test run, so a child process
    // takes it on.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // _exit ends the child at once, without running the parent's exit handlers or going on with
    // the remaining tests.
    if (child == 0) ::_exit(DecodeTheFindingInLittleMemory(finding));
    int status = 0;
    ::waitpid(child, &status, 0);
    // The exit code has a meaning only after a normal exit, so a death by signal is ruled out
    // first.
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed check " << WEXITSTATUS(status);
}

} // namespace
