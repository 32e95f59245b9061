#include "app/DocumentedLines.h"

#include <algorithm>
#include <cctype>

namespace pv::app {

bool DocumentedLines::Contains(std::string_view text) {
    static constexpr std::string_view kFixed[] = {
        // PushServiceInitial's start-up; the object that carries it survives scene loads, so its
        // lines land in a later scene's frame.
        "Push service is ready to use.",
        "Received a push registration token.",
    };
    return std::ranges::find(kFixed, text) != std::end(kFixed) || IsCounter(text);
}

// QuillanAds writes its ad-id load counter on a line of its own, the bare number, whenever the
// configuration is read.
bool DocumentedLines::IsCounter(std::string_view text) {
    return !text.empty() && std::ranges::all_of(text, [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace pv::app
