/*
 * Turns a command line into an exit status. Main parses the arguments and, if that yields an
 * invocation, hands it to Run, which picks the handler by mode. The checks, the events table, the
 * cipher and the soak go straight to their handlers, while scripts and the demo are first offered
 * to the launcher and fall back to RunHeadless when it returns nothing. No state is kept between
 * calls; results travel through the streams and the returned status.
 */
#include "app/Program.h"

#include <iostream>
#include <ostream>

#include "app/CipherCommand.h"
#include "app/CommandLine.h"
#include "app/EventsTable.h"
#include "app/GameSetup.h"
#include "app/HeadlessDemo.h"
#include "app/HeadlessRunner.h"
#include "app/LevelCheck.h"
#include "app/SoakRun.h"
#include "platform/engine/Engine.h"
#include "platform/engine/scene/SceneLoader.h"

namespace pv::app {

int Program::Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                  const PlayerLauncher& launcher) {
    // Parse sets this for the cases in which it gives no invocation; otherwise the status comes
    // from Run.
    int status = 0;
    const std::optional<Invocation> invocation = CommandLine::Parse(argc, argv, out, err, status);
    return invocation ? Run(*invocation, out, err, launcher) : status;
}

int Program::Run(const Invocation& invocation, std::ostream& out, std::ostream& err, const PlayerLauncher& launcher) {
    switch (invocation.mode) {
    case AppMode::SceneCheck: return CheckScene(invocation, out);
    case AppMode::LevelCheck: return CheckLevels(invocation, out);
    case AppMode::Events: return EventsTable::Print(invocation.settings.userDir, out, err);
    case AppMode::CipherEncrypt:
    case AppMode::CipherDecrypt: {
        const CipherDirection direction =
            invocation.mode == AppMode::CipherEncrypt ? CipherDirection::Encrypt : CipherDirection::Decrypt;
        return CipherCommand::Run(direction, invocation.passFile, CipherCommand::PassVariable(), std::cin, out, err);
    }
    case AppMode::Soak: return SoakRun(invocation.settings, invocation.scripts, invocation.rounds).Run(out, err);
    case AppMode::Script:
    case AppMode::Demo:
        // An empty launcher tests false. The optional is tested, not the number in it, so a
        // launcher that returns 0 has still handled the run and the headless path is skipped.
        if (!invocation.headless && launcher)
            if (const std::optional<int> status = launcher(invocation, out, err)) return *status;
        return RunHeadless(invocation, out, err);
    }
    // Reached only with a mode that has no case above.
    return kExitUnusable;
}

int Program::RunHeadless(const Invocation& invocation, std::ostream& out, std::ostream& err) {
    // Refused before any engine is built, so a run that could not deliver its picture, recording
    // or timings does not start. The frame limit is not among these options and is passed on to
    // the demo below.
    if (invocation.player.NeedsWindow()) {
        err << "--screenshot, --record, --overview and --timings need a window: no display here\n";
        return kExitUnusable;
    }
    if (invocation.mode == AppMode::Script) {
        HeadlessRunner runner(invocation.settings, err);
        return runner.RunFile(invocation.file);
    }
    return HeadlessDemo::Run(invocation.settings, out, err, invocation.player.frames);
}

int Program::CheckScene(const Invocation& invocation, std::ostream& out) {
    // The check works against this engine, so the classes and the data folder are set up before it
    // is called. Its error goes to the output stream, because it is the result of the command.
    Engine engine;
    GameSetup::RegisterClasses(engine);
    engine.Scenes().SetDataFolder(invocation.settings.dataDir);
    std::string error;
    if (!SceneLoader::Check(engine, invocation.file, error)) {
        out << error << '\n';
        return 1;
    }
    out << "ok\n";
    return 0;
}

int Program::CheckLevels(const Invocation& invocation, std::ostream& out) {
    const std::vector<std::string> faults = LevelCheck::Run(invocation.settings, invocation.file);
    for (const std::string& fault : faults) out << fault << '\n';
    if (!faults.empty()) return 1;
    out << "ok\n";
    return 0;
}

} // namespace pv::app
