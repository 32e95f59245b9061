#pragma once
#include <string_view>

namespace pv::app {

/// The lines the game writes at error level on a healthy run: its ad and push layers log their
/// progress that way. The level check and the soak pass these and report every other error line.
class DocumentedLines {
public:
    static bool Contains(std::string_view text);

private:
    static bool IsCounter(std::string_view text);
};

} // namespace pv::app
