#pragma once
#include <string>
#include <vector>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioLine.h"

namespace pv::app {

/// A parsed line and the command that runs it.
struct ScenarioStep {
    ScenarioLine line;
    const CommandEntry* command = nullptr;
};

/// A whole script, every line checked before the first one runs.
class ScenarioScript {
public:
    ScenarioScript(std::string file, std::vector<ScenarioStep> steps)
        : file_(std::move(file)), steps_(std::move(steps)) {}

    const std::string& File() const { return file_; }
    const std::vector<ScenarioStep>& Steps() const { return steps_; }

private:
    std::string file_;
    std::vector<ScenarioStep> steps_;
};

} // namespace pv::app
