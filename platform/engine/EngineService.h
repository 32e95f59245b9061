#pragma once

namespace pv {

class Scene;

/// A piece of the engine that takes part in the frame: physics, audio, input, the store, HTTP, UI.
/// The engine owns its services and calls these hooks at fixed points of every frame, in the order
/// the services were added.
class EngineService {
public:
    virtual ~EngineService() = default;

    /// Before anything else of the frame (input is sampled here).
    virtual void OnFrameBegin() {}
    /// One fixed physics step, after the behaviours' physics-step callbacks.
    virtual void OnPhysicsStep(float /*seconds*/) {}
    /// After the per-frame steps, before delayed calls and routines (tweens, web requests).
    virtual void OnAfterFrameSteps() {}
    /// The GUI pass, after the behaviours' GUI callbacks.
    virtual void OnGuiPass() {}
    /// The very end of the frame, after destroys and scene loads (the store commits here).
    virtual void OnFrameEnd() {}
    /// The application is quitting; after the behaviours' quit callbacks.
    virtual void OnQuit() {}
    /// A scene is about to be unloaded; its objects still exist.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
};

} // namespace pv
