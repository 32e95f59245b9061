// The string cipher's envelope on arbitrary bytes: an error result or UTF-8 text, never a crash.
#include <string_view>

#include "ads/StringCipher.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view envelope(reinterpret_cast<const char*>(data), size);
    const auto result = StringCipher::Decrypt(envelope, "fuzz pass phrase");
    if (!result && result.Error().empty()) __builtin_trap();
    return 0;
}
