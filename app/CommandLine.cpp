/*
 * Turns the program's arguments into an Invocation. Options are bound by reference to its fields
 * or to local strings, CLI11 fills them during the parse, and the code after it copies the strings
 * that were given and picks the mode. Defaults must stand before an option is added, and whatever
 * depends on another option has to wait until the parse is over.
 */
#include "app/CommandLine.h"

#include <filesystem>
#include <ostream>

#include <CLI/CLI.hpp>

#include "app/scenario/ScenarioError.h"
#include "platform/services/DefaultServices.h"

namespace pv::app {

// Binds the window options straight to the fields of player, which must therefore outlive the
// parse. capture_default_str takes the field's value at this moment for the help text.
void CommandLine::AddPlayerOptions(CLI::App& app, PlayerRequest& player) {
    app.add_option("--width", player.width, "window width in pixels")
        ->check(CLI::Range(64, 7680))
        ->capture_default_str();
    app.add_option("--height", player.height, "window height in pixels")
        ->check(CLI::Range(64, 4320))
        ->capture_default_str();
    app.add_option("--frames", player.frames, "stop after N frames")->check(CLI::Range(0LL, 100000000LL));
    app.add_option("--screenshot", player.screenshot, "write the last frame drawn to this PNG file");
    app.add_option("--record", player.record, "write the session's inputs to this file as a scenario script");
    app.add_option("--overview", player.overview, "a picture of this level of the gameplay scene from above")
        ->check(CLI::Range(0, 1000));
    app.add_option("--timings", player.timings, "write the median simulation, drawing and presenting times (JSON)");
    app.add_flag("--fast", player.fast, "run frames as fast as the machine allows instead of in real time");
}

std::optional<Invocation> CommandLine::Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                                             int& exitStatus) {
    Invocation inv;
    RunSettings& s = inv.settings;
    // Both folders are set before their options are added, so that the help shows them and they
    // hold when the option is not given.
    s.dataDir = PVGAME_SOURCE_DIR;
    s.userDir = DefaultUserDataFolder();

    CLI::App app{"pvgame: the game, its headless runner and tools"};
    // Set before the subcommands are added, since they inherit it: an option a subcommand does not
    // know goes up to its parent, as --trace does in "pvgame scene check FILE --trace".
    app.fallthrough();
    // These strings start empty and are copied into the settings after the parse only if they were
    // filled, so an option left out leaves its setting untouched.
    std::string script;
    std::string scene;
    std::string platform, device, logOut, eventsOut;
    app.add_flag("--headless", inv.headless, "run without a window");
    app.add_option("--script", script,
                   "scenario script to play (in the window where a display exists, unless --headless)");
    app.add_option("--data", s.dataDir, "scenes and assets folder")->capture_default_str();
    // The option itself is kept because the soak has to know whether it was given; its value
    // cannot tell, as a user may name the default folder explicitly.
    CLI::Option* userDirOption =
        app.add_option("--user-dir", s.userDir, "prefs, caches and analytics folder")->capture_default_str();
    app.add_option("--scene", scene, "start scene, by name or build index (default: build index 0)");
    app.add_option("--seed", s.seed, "random seed")->capture_default_str();
    app.add_option("--fps", s.fps, "frames per second of simulated time")
        ->check(CLI::Range(1, 1000))
        ->capture_default_str();
    app.add_option("--platform", platform, "platform the game believes it runs on (default: the device profile's)")
        ->check(CLI::IsMember({"android", "desktop"}));
    app.add_option("--device", device, "device profile file")->check(CLI::ExistingFile);
    app.add_option("--log-out", logOut, "also write the debug log to this file");
    app.add_option("--events-out", eventsOut, "write the run's analytics events to this file");
    app.add_flag("--trace", s.trace, "print each command and the frame count to stderr");
    app.add_flag("--open-urls", s.openUrls, "hand URL-open requests to the system (safe schemes only)");
    AddPlayerOptions(app, inv.player);

    // Exactly one nested command is required, so "pvgame scene" alone is a parse error.
    CLI::App* sceneCommand = app.add_subcommand("scene", "scene file tools")->require_subcommand(1);
    CLI::App* check = sceneCommand->add_subcommand("check", "check a scene file and print ok or the error");
    check->add_option("FILE", inv.file, "scene file")->required();
    CLI::App* levelCommand = app.add_subcommand("level", "gameplay scene tools")->require_subcommand(1);
    CLI::App* levelCheck =
        levelCommand->add_subcommand("check", "check the gameplay scene's levels against the code that plays them");
    // Not required, unlike the scene file above. The default depends on --data, which may come
    // later on the line, so it is filled in after the parse.
    levelCheck->add_option("FILE", inv.file,
                           "gameplay scene file (default: scenes/PV_GamePlay.json of the data folder)");
    CLI::App* events = app.add_subcommand("events", "the analytics events stored in the user folder");
    events->fallthrough(); // pvgame events --user-dir DIR
    // The pass phrase never comes from the command line, where other users and shell histories see it.
    CLI::App* cipher = app.add_subcommand("cipher", "the string cipher of the asset files and server documents: "
                                                    "standard input to standard output")
                           ->require_subcommand(1);
    std::string passFile;
    // The option belongs to cipher, not to its two directions; their fallthrough lets it also
    // stand after encrypt or decrypt.
    cipher->add_option("--pass-file", passFile,
                       "file whose first line is the pass phrase (default: $PVGAME_CIPHER_PASS)");
    CLI::App* encrypt = cipher->add_subcommand("encrypt", "UTF-8 text to an envelope");
    CLI::App* decrypt = cipher->add_subcommand("decrypt", "an envelope to its text");
    encrypt->fallthrough();
    decrypt->fallthrough();

    CLI::App* soak = app.add_subcommand("soak", "play the scripts back to back, round after round, in one process, "
                                                "and check that memory holds and no stray error line is written");
    soak->add_option("--rounds", inv.rounds, "how many rounds")->check(CLI::Range(1, 10000))->capture_default_str();
    // The check applies to each script named, so a missing one stops the program before any round
    // is played.
    soak->add_option("SCRIPT", inv.scripts, "scenario scripts")->required()->check(CLI::ExistingFile);
    soak->fallthrough(); // pvgame soak --data DIR --user-dir DIR ...

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 prints the help or the error itself and returns 0 only for requests such as
        // --help. Its various error codes are folded into kExitUnusable.
        exitStatus = app.exit(e, out, err) == 0 ? 0 : kExitUnusable;
        return std::nullopt;
    }
    if (!scene.empty()) s.scene = scene;
    if (!platform.empty()) s.platform = platform;
    if (!device.empty()) s.device = device;
    if (!logOut.empty()) s.logOut = logOut;
    if (!eventsOut.empty()) s.eventsOut = eventsOut;
    if (!passFile.empty()) inv.passFile = passFile;
    // The nested commands are tested, not their parents, because require_subcommand has made sure
    // that one was given. With no subcommand and no script, the mode keeps the value Invocation
    // starts with.
    if (check->parsed())
        inv.mode = AppMode::SceneCheck;
    else if (encrypt->parsed())
        inv.mode = AppMode::CipherEncrypt;
    else if (decrypt->parsed())
        inv.mode = AppMode::CipherDecrypt;
    else if (levelCheck->parsed()) {
        inv.mode = AppMode::LevelCheck;
        // With --data /game this gives /game/scenes/PV_GamePlay.json.
        if (inv.file.empty()) inv.file = s.dataDir + "/scenes/PV_GamePlay.json";
    } else if (events->parsed())
        inv.mode = AppMode::Events;
    else if (soak->parsed()) {
        inv.mode = AppMode::Soak;
        // The soak makes and removes folders beneath its user folder: never the player's own.
        if (userDirOption->count() == 0) s.userDir = (std::filesystem::temp_directory_path() / "pvgame-soak").string();
    } else if (!script.empty()) {
        // Reached only when none of the subcommands above was parsed, so a subcommand takes
        // precedence over --script.
        inv.mode = AppMode::Script;
        inv.file = script;
    }
    return inv;
}

} // namespace pv::app
