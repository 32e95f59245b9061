#pragma once

namespace pv::app {

class CommandRegistry;

/// The command families of the scenario language (docs/scenario.md). Each family keeps its
/// grammar (usage, argument count, parse checks) and its handlers together in one file, named
/// after the family: TimeCommands.cpp defines RegisterTime, and so on.
///
/// A family whose piece is not in the build registers its grammar only: its lines parse, and a
/// script that reaches one stops with "not available: <command>" (exit 2) until the piece switches
/// the command on with CommandRegistry::SetRun.
class ScenarioCommands {
public:
    /// Every family, in one go.
    static void RegisterAll(CommandRegistry& commands);

    /// frames, wait, quit.
    static void RegisterTime(CommandRegistry& commands);
    /// load, until-scene, expect scene, expect timescale.
    static void RegisterScenes(CommandRegistry& commands);
    /// mark, until-log, expect log, expect no-log.
    static void RegisterLog(CommandRegistry& commands);
    /// set, set static, until-field, expect field, expect static.
    static void RegisterFields(CommandRegistry& commands);
    /// call, send, click, move, expect active.
    static void RegisterObjects(CommandRegistry& commands);
    /// key, hold, pointer, look, on the engine's Input service.
    static void RegisterInput(CommandRegistry& commands);
    static void RegisterTouch(CommandRegistry& commands);
    /// touch, touch-hold (contacts in the physics world) and damage (a gun hit of the character kit).
    static void RegisterWorld(CommandRegistry& commands);
    /// pref-set, expect pref, on the engine's PrefsStore.
    static void RegisterPrefs(CommandRegistry& commands);
    /// push, expect event, expect no-event, expect events, on the push and analytics services.
    static void RegisterAnalytics(CommandRegistry& commands);
    /// expect url, expect no-url, on the requests the engine's UrlOpener recorded.
    static void RegisterUrls(CommandRegistry& commands);
    /// expect ad, expect ads: grammar only until the ad-mediation service is in the build.
    static void RegisterAds(CommandRegistry& commands);
    /// walk-to, shoot: playing through the player's own controls.
    static void RegisterPlay(CommandRegistry& commands);
    /// key-down, key-up and expect position: the frame-exact lines of recorded sessions.
    static void RegisterReplay(CommandRegistry& commands);
    /// screenshot: grammar only; the desktop player switches it on (a picture needs a window).
    static void RegisterPictures(CommandRegistry& commands);
};

} // namespace pv::app
