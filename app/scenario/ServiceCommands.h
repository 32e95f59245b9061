#pragma once

namespace pv::app {

class CommandRegistry;

/// The commands of pieces that plug in on their own: input (key, hold, pointer, look), physics
/// (touch, touch-hold), the character kit (damage), the key-value store (pref-set, expect pref),
/// the ad-mediation service (expect ad, expect ads) and URL opening (expect url, expect no-url).
/// Their arguments are checked here; each piece switches its commands on with
/// CommandRegistry::SetRun (and, for ad and url checks, a checkpoint channel "ad" / "url").
/// Until then a script that reaches one stops with "not available: <command>" (exit 2).
///
/// None of them runs frames: an input or contact takes effect in the frames that follow (`key`
/// is down in the next frame and up in the one after; `hold` keeps a key down for SECONDS of
/// unscaled time), so they combine (`hold W 2`, `look 30 0`, `wait 2`).
class ServiceCommands {
public:
    static void Register(CommandRegistry& commands);
};

} // namespace pv::app
