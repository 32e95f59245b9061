// Texture decoding on arbitrary bytes: a picture or a refusal, never a crash.
#include <span>

#include "fuzz/FuzzInput.h"
#include "platform/engine/Engine.h"
#include "platform/engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static pv::Engine* engine = new pv::Engine();
    static pv::Texture* texture = &pv::Texture::Create(*engine, 2, 2);
    texture->LoadImage(std::span<const std::uint8_t>(data, size));
    return 0;
}
