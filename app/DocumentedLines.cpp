#include "app/DocumentedLines.h"

#include <algorithm>
#include <cctype>

namespace pv::app {

bool DocumentedLines::Contains(std::string_view text) {
    static constexpr Line kLines[] = {
        {"Level Complete", Rest::Nothing}, // ObjectiveHandler, a level's last objective met
        // QuillanAds and Quillanlocal reading the ad configuration.
        {"", Rest::Number}, // the load counter, on a line of its own
        {"]]]]]]]]]]]]]]]]]]]]]]]]]   AACCOOUUNNTT ]]]]]]]]]]]]]]]]]]]]]]]]]]", Rest::Nothing},
        {"]]]]]]]]]]]]]]]]]]]]]]]]]]LLLOOOCCCAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]", Rest::Nothing},
        {"]]]]]]]]]]]]]]]]]]]]]]]]]]GGGLLLOOOBBBAAALLLL]]]]]]]]]]]]]]]]]]]]]]]]]]", Rest::Nothing},
        {"Globalxml type complete", Rest::Nothing},
        {"XML Type Changed Local to AGlobal", Rest::Nothing},
        {"Acount type complete", Rest::Nothing},
        {"Else Android AdIcon", Rest::Nothing},
        {"getstringname     ", Rest::AnyText},
        {"NetworkCallSuccess", Rest::Nothing},
        {"QuillanAds.isadIDS_loadcounter   ", Rest::Number},
        {"LoadAdIcon QuillanAds.isadIDS_loadcounter  loadstart_upads ", Rest::Number},
        {"LoadAdIcon Call loadAddsicon ", Rest::Nothing},
        {"QuillanAds.isadIDS_loadcounter 2 loadstart_upads ", Rest::Number},
        {"LoadAdIcon   iterateicon    ", Rest::AnyText}, // an icon already in the cache
        // PushServiceInitial; the object that carries it survives scene loads, so its lines land
        // in a later scene's frame.
        {"Push service is ready to use.", Rest::Nothing},
        {"Received a push registration token.", Rest::Nothing},
        {"Received a new message from: ", Rest::AnyText},
        {"Received a new message Data Value: ", Rest::AnyText},
    };
    return std::ranges::any_of(kLines, [&](const Line& line) { return Matches(line, text); });
}

bool DocumentedLines::Matches(const Line& line, std::string_view text) {
    if (!text.starts_with(line.start)) return false;
    const std::string_view rest = text.substr(line.start.size());
    switch (line.rest) {
    case Rest::Nothing: return rest.empty();
    case Rest::Number: return IsNumber(rest);
    case Rest::AnyText: return true;
    }
    return false;
}

bool DocumentedLines::IsNumber(std::string_view text) {
    const std::string_view digits = text.starts_with('-') ? text.substr(1) : text;
    return !digits.empty() && std::ranges::all_of(digits, [](unsigned char c) { return std::isdigit(c) != 0; });
}

} // namespace pv::app
