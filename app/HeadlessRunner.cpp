/*
 * Carries a scenario script from setup to exit status on an engine built for that one run. RunFile
 * and RunText both call Prepare first, then parse the whole script, then hand it to Run, which
 * executes the steps in order until one stops or fails. The parser needs the classes that Prepare
 * registers in the engine, so parsing cannot come first. Errors go to the error stream and come
 * back as an ExitStatus rather than as exceptions.
 */
#include "app/HeadlessRunner.h"

#include <filesystem>
#include <fstream>
#include <ostream>

#include <fmt/format.h>
#include <fmt/ostream.h>
#include <nlohmann/json.hpp>

#include "app/GameSetup.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioParser.h"
#include "app/scenario/ScenarioScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/QuotedText.h"
#include "platform/services/AnalyticsService.h"

namespace pv::app {

// The engine options read settings_, not the parameter, which has already been moved from. This
// relies on settings_ being declared before engine_ in the class.
HeadlessRunner::HeadlessRunner(RunSettings settings, std::ostream& err)
    : settings_(std::move(settings)), err_(err),
      engine_(std::make_unique<Engine>(EngineOptions{.frameTime = settings_.FrameTime(), .seed = settings_.seed})) {
    ScenarioCommands::RegisterAll(commands_);
}

// Defined here because the header only forward-declares Engine, and unique_ptr needs the complete
// type to delete it.
HeadlessRunner::~HeadlessRunner() = default;

bool HeadlessRunner::Prepare() {
    if (prepared_) return true;
    prepared_ = true;
    if (settings_.logOut) {
        try {
            engine_->GetLog().AddFile(*settings_.logOut);
        } catch (const std::exception& e) {
            err_ << *settings_.logOut << ": cannot be written (" << QuotedText::Escaped(e.what()) << ")\n";
            return false;
        }
    }
    std::error_code ignored; // a folder that cannot be made is reported by the service that needs it
    std::filesystem::create_directories(settings_.userDir, ignored);
    GameSetup::RegisterClasses(*engine_);
    // The hook must stay between class registration and service installation, as callers add
    // services of their own here.
    if (beforeServices_) beforeServices_(*engine_);
    try {
        GameSetup::InstallServices(*engine_, settings_);
    } catch (const std::exception& e) { // a device profile that cannot be read, say
        err_ << QuotedText::Escaped(e.what()) << '\n';
        return false;
    }
    engine_->Scenes().SetDataFolder(settings_.dataDir);
    // With an empty user folder the path would become "/cache/scenes" at the file system's root,
    // so no cache folder is set then.
    if (!settings_.userDir.empty()) engine_->Scenes().SetCacheFolder(settings_.userDir + "/cache/scenes");
    std::string error;
    if (!engine_->Scenes().LoadBuildList(error)) {
        err_ << QuotedText::Escaped(error) << '\n';
        return false;
    }
    return true;
}

ExitStatus HeadlessRunner::RunFile(const std::string& path) {
    if (!Prepare()) return kExitUnusable;
    try {
        return Run(ScenarioParser(commands_, engine_->Classes()).ParseFile(path));
    } catch (const ScenarioError& e) {
        err_ << e.what() << '\n';
        return e.Status();
    }
}

ExitStatus HeadlessRunner::RunText(std::string_view text, const std::string& fileName) {
    if (!Prepare()) return kExitUnusable;
    try {
        return Run(ScenarioParser(commands_, engine_->Classes()).Parse(text, fileName));
    } catch (const ScenarioError& e) {
        err_ << e.what() << '\n';
        return e.Status();
    }
}

// Ends at the first failing step, whose status is returned. ScenarioStopped ends the script early
// but leaves the status as it was, so such a run passes.
ExitStatus HeadlessRunner::Run(const ScenarioScript& script) {
    ScenarioContext context(*engine_, settings_, commands_, frameRunner_, beforeStartScene_);
    ExitStatus status = kExitPassed;
    for (const ScenarioStep& step : script.Steps()) {
        try {
            if (step.command->advancesTime) context.StartScene();
            // Traced before the command runs, so the last traced line is the one that failed.
            Trace(step.line);
            // Thrown inside the try block, so that the handler below adds the step's location as
            // for any other scenario error.
            if (!step.command->run) throw ScenarioError::Unavailable(step.line.command);
            step.command->run(context, step.line);
        } catch (const ScenarioStopped&) {
            break;
        } catch (const ScenarioError& e) {
            err_ << e.At(step.line.Location()).what() << '\n';
            status = e.Status();
            break;
        } catch (const std::exception& e) {
            // Game code runs under the engine's catch; this is the runner's own fault or the engine's.
            err_ << step.line.Location() << ": internal error: " << QuotedText::Escaped(e.what()) << '\n';
            status = kExitUnusable;
            break;
        }
    }
    // Reached after a stop or a failure too, so the events sent up to that point are still
    // written.
    WriteEvents();
    return status;
}

void HeadlessRunner::Trace(const ScenarioLine& line) const {
    if (!settings_.trace) return;
    err_ << fmt::format("[frame {}] {}: {}\n", engine_->GetClock().FrameCount(), line.Location(),
                        QuotedText::Escaped(line.source));
}

// One JSON line per event, as the analytics service stores them.
void HeadlessRunner::WriteEvents() const {
    if (!settings_.eventsOut) return;
    std::ofstream out(*settings_.eventsOut, std::ios::trunc);
    if (!out) {
        err_ << *settings_.eventsOut << ": cannot be written\n";
        return;
    }
    if (const AnalyticsService* analytics = engine_->Service<AnalyticsService>())
        for (const AnalyticsEvent& e : analytics->SentEvents())
            out << nlohmann::json{{"seq", e.sequence}, {"frame", e.frame}, {"time", e.time}, {"name", e.name}}.dump()
                << '\n';
}

} // namespace pv::app
