/*
 * Matches a platform name on a lower-cased copy and passes a quit request on to the engine.
 */
#include "platform/engine/Application.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/Engine.h"

namespace pv {

std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name) {
    std::string lower(name);
    // Taken as unsigned char because std::tolower is undefined for negative values.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower == "android") return RuntimePlatform::Android;
    if (lower == "desktop") return RuntimePlatform::Desktop;
    return std::nullopt;
}

void Application::Quit() { engine_.Quit(); }

} // namespace pv
