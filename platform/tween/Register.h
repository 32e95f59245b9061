#pragma once

namespace pv {

class Engine;

/// Adds the TweenManager service to the engine (once).
void InstallTweenServices(Engine& engine);

} // namespace pv
