#pragma once
#include <string_view>

namespace pv::app {

/// The lines the game writes at error level on a healthy run: the gameplay manager, the ad
/// layer and the push service log their progress that way. The level check and the soak pass
/// these and report every other error line (the failures of those layers among them).
class DocumentedLines {
public:
    static bool Contains(std::string_view text);

private:
    /// What may follow a documented line's fixed start.
    enum class Rest { Nothing, Number, AnyText };
    struct Line {
        std::string_view start;
        Rest rest;
    };
    static bool Matches(const Line& line, std::string_view text);
    static bool IsNumber(std::string_view text);
};

} // namespace pv::app
