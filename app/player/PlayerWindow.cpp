/*
 * Opens an SDL window with an OpenGL context and owns both, along with SDL's video and event
 * subsystems. Open builds them in order and the destructor takes them down in reverse, also when
 * Open gives up halfway. The setters remember the last state asked for and call SDL only on a
 * change.
 */
#include "app/player/PlayerWindow.h"

#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

namespace pv::app {

namespace {
// A variable that is set but empty counts as not set.
bool IsSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}
} // namespace

bool PlayerWindow::DisplayNamed() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("SDL_VIDEODRIVER"); }

std::unique_ptr<PlayerWindow> PlayerWindow::Open(const std::string& title, int width, int height, std::string& error) {
    if (!DisplayNamed()) {
        error = "no display (DISPLAY is not set)";
        return nullptr;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video: ") + SDL_GetError();
        return nullptr;
    }
    // Created only once SDL is initialised, because from here on an early return runs the
    // destructor, which quits the subsystems and frees whatever exists by then. The constructor is
    // private, so make_unique cannot be used.
    std::unique_ptr<PlayerWindow> window(new PlayerWindow());
    // SDL reads these attributes when it creates the window and context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    window->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window->window_) {
        error = std::string("SDL window: ") + SDL_GetError();
        return nullptr;
    }
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_) {
        error = std::string("OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Needs a current context, which SDL_GL_CreateContext has just provided. The version is major
    // times ten plus minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available (found " + std::to_string(epoxy_gl_version()) + ")";
        return nullptr;
    }
    // Where the display syncs, presenting waits for it; elsewhere the player paces itself.
    SDL_GL_SetSwapInterval(1);
    return window;
}

PlayerWindow::~PlayerWindow() {
    if (captured_) SDL_SetRelativeMouseMode(SDL_FALSE);
    // The context goes before its window; either may be null after a failed Open.
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

glm::ivec2 PlayerWindow::DrawableSize() const {
    int w = 0, h = 0;
    // On high-DPI displays this can exceed the window size SDL reports, so viewports need this
    // one.
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void PlayerWindow::Present() { SDL_GL_SwapWindow(window_); }

void PlayerWindow::SetPointerCaptured(bool captured) {
    if (captured == captured_) return;
    captured_ = captured;
    SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

void PlayerWindow::SetCursorVisible(bool visible) {
    if (visible == cursorVisible_) return;
    cursorVisible_ = visible;
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void PlayerWindow::SetNeverSleep(bool neverSleep) {
    if (neverSleep == neverSleep_) return;
    neverSleep_ = neverSleep;
    if (neverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool PlayerWindow::HasFocus() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool PlayerWindow::HasTouchScreen() { return SDL_GetNumTouchDevices() > 0; }

} // namespace pv::app
