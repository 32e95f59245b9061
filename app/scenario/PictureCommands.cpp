#include <string>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioError.h"

namespace pv::app {

namespace {
// Pictures are PNG files, as --screenshot writes them; another name is a slip worth catching
// before the run starts.
void CheckScreenshot(const ScenarioLine& line, const ClassDB&) {
    const std::string& file = line.Arg(0).text;
    constexpr std::string_view kSuffix = ".png";
    if (file.size() <= kSuffix.size() || file.compare(file.size() - kSuffix.size(), kSuffix.size(), kSuffix) != 0)
        throw ScenarioError::Malformed("screenshot: expected a file name ending in .png, found \"" + file + "\"");
}
} // namespace

// Only a window can take a picture: the desktop player switches the command on, and a headless
// run that reaches it stops as not available.
void ScenarioCommands::RegisterPictures(CommandRegistry& commands) {
    commands.Add(
        {.name = "screenshot", .usage = "screenshot FILE.png", .minArgs = 1, .maxArgs = 1, .parse = CheckScreenshot});
}

} // namespace pv::app
