#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/EngineService.h"

namespace pv {

class Engine;

/// The platform the game believes it runs on; the game's Android paths run on Android.
enum class RuntimePlatform { Android, Desktop };

/// "android" / "desktop" (any letter case), or nothing.
std::optional<RuntimePlatform> ParseRuntimePlatform(std::string_view name);

/// The application as the game sees it: quitting, the platform, the application identifier, the
/// pointer cursor's visibility and the screen's never-sleep flag (the player's window applies the
/// last two). Found with `engine.Service<Application>()`.
class Application : public EngineService {
public:
    Application(Engine& engine, RuntimePlatform platform, std::string identifier)
        : engine_(engine), platform_(platform), identifier_(std::move(identifier)) {}

    /// Quits at the end of the frame: the quit callbacks run, the store commits, the loop stops.
    void Quit();
    RuntimePlatform Platform() const { return platform_; }
    bool IsAndroid() const { return platform_ == RuntimePlatform::Android; }
    /// The package name on Android ("com.company.game").
    const std::string& Identifier() const { return identifier_; }

    void SetCursorVisible(bool visible) { cursorVisible_ = visible; }
    bool IsCursorVisible() const { return cursorVisible_; }
    /// The screen never dims or locks while the game runs.
    void SetNeverSleep(bool neverSleep) { neverSleep_ = neverSleep; }
    bool IsNeverSleep() const { return neverSleep_; }

private:
    Engine& engine_;
    RuntimePlatform platform_;
    std::string identifier_;
    bool cursorVisible_ = true;
    bool neverSleep_ = false;
};

} // namespace pv
