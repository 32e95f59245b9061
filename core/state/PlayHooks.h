#pragma once
#include <functional>

#include "platform/engine/EngineService.h"

namespace pv {
class Engine;
} // namespace pv

/// What the missions and the camera behaviours ask of the gameplay manager, which sits above
/// them. The manager's folder fills these once at start-up (AddCorePlayHooks); an unset hook does
/// nothing, so the missions and cameras also run on their own in tests and tools.
struct PlayHooks {
    /// The last objective has ended: open the result dialog after the manager's delay. `noNext`
    /// is true for the last level, which has no next level to offer (the manager's one-argument
    /// form); false takes the form without arguments, which may ask for a rating first.
    std::function<void(bool noNext)> successAfter;
    /// The level intro has ended: play starts.
    std::function<void()> startPlay;
    /// The opening camera run shows or hides the play control.
    std::function<void(pv::Engine& engine, bool active)> setPlayButtonActive;
};

/// The engine's copy of the play hooks: one per engine, reached through the engine.
class PlayHooksService final : public pv::EngineService {
public:
    PlayHooks hooks;

    /// The engine's service, added on first use.
    static PlayHooksService& Of(pv::Engine& engine);
    /// Installs the hooks (replacing earlier ones).
    static void Install(pv::Engine& engine, PlayHooks hooks);

    // What the missions and cameras call; each does nothing when its hook is unset.
    static void SuccessAfter(pv::Engine& engine, bool noNext);
    static void StartPlay(pv::Engine& engine);
    static void SetPlayButtonActive(pv::Engine& engine, bool active);
};
