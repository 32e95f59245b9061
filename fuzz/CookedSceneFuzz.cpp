// The cooked scene reader on arbitrary bytes: it refuses them or gives a document whose every value,
// key and text can be read, and whose objects name their files.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz/FuzzInput.h"
#include "platform/engine/scene/CookedScene.h"
#include "platform/engine/scene/SceneDocument.h"
#include "platform/engine/scene/SceneJson.h"

namespace {

std::size_t Touch(pv::SceneJson value) {
    std::size_t sum = value.Key().size();
    if (value.IsString()) sum += value.String().size();
    if (value.IsBool()) sum += value.Bool() ? 1 : 0;
    for (pv::SceneJson child : value) sum += Touch(child);
    return sum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const std::span<const char> bytes(reinterpret_cast<const char*>(data), size);
    // The corpus's cooked files are of this file and data folder, composed from files that do not
    // exist (a stamp of a missing file matches a missing file).
    auto kept = pv::CookedScene::Uncook(bytes, "scenes/fuzz.json", "data", why);
    if (!kept) return 0;
    std::size_t sum = Touch(kept->document->Root());
    for (pv::SceneJson object : kept->document->Root().Find("objects")) sum += kept->composer->FilesOf(object).size();
    if (sum == static_cast<std::size_t>(-1)) __builtin_trap(); // keeps the reads
    return 0;
}
