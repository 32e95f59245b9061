#pragma once
#include <memory>
#include <string>

#include "platform/engine/Math.h"

struct SDL_Window;

namespace pv::app {

/// The game's window with its OpenGL 3.3 core context (SDL2). Opening it initialises SDL's video;
/// closing it shuts SDL down again.
class PlayerWindow {
public:
    /// Whether this process may try to open a window: a display is named (DISPLAY or
    /// WAYLAND_DISPLAY) or SDL was told which video driver to use.
    static bool DisplayNamed();
    /// The window, or null with the reason (no display, no OpenGL 3.3 core context).
    static std::unique_ptr<PlayerWindow> Open(const std::string& title, int width, int height, std::string& error);
    ~PlayerWindow();
    PlayerWindow(const PlayerWindow&) = delete;
    PlayerWindow& operator=(const PlayerWindow&) = delete;

    SDL_Window* Get() const { return window_; }
    /// Size of the drawable area in pixels.
    glm::ivec2 DrawableSize() const;
    /// Shows the frame drawn into the back buffer.
    void Present();
    /// Relative mouse mode: the cursor is hidden and held in the window, motion still reported.
    void SetPointerCaptured(bool captured);
    bool IsPointerCaptured() const { return captured_; }
    void SetCursorVisible(bool visible);
    void SetNeverSleep(bool neverSleep);
    bool HasFocus() const;
    /// Whether SDL knows of a touch screen on this machine.
    static bool HasTouchScreen();

private:
    PlayerWindow() = default;

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool captured_ = false;
    bool cursorVisible_ = true;
    bool neverSleep_ = false;
};

} // namespace pv::app
