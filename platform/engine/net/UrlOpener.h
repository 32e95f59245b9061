#pragma once
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/EngineService.h"

namespace pv {

class Clock;
class Log;

/// One URL the game asked to open, in order.
struct UrlRequest {
    std::string url;
    std::uint64_t frame; ///< the engine frame of the request
    bool handedToSystem; ///< given to the desktop's opener
};

/// Opening a URL (store pages, mail links). Every request is recorded (tests and `expect url` read
/// them); it is handed to the system only when the player was asked to (`--open-urls`) and only for
/// http, https, mailto and market links, as one argument of the desktop's opener, never through a
/// shell. Found with `engine.Service<UrlOpener>()`.
class UrlOpener : public EngineService {
public:
    /// Hands a URL to the system; true when that worked.
    using Launcher = std::function<bool(const std::string& url)>;

    /// `openWithSystem` off: record only. The default launcher runs `xdg-open URL`.
    UrlOpener(const Clock& clock, Log& log, bool openWithSystem, Launcher launcher = {});
    UrlOpener(const UrlOpener&) = delete;
    UrlOpener& operator=(const UrlOpener&) = delete;

    void Open(std::string url);
    std::span<const UrlRequest> Requests() const { return requests_; }
    /// Whether a URL may leave the game: http, https, mailto or market, and nothing that could be
    /// taken for an option or split into several arguments.
    static bool IsSafeToHand(std::string_view url);

    void OnFrameEnd() override { ReapOpeners(); }

private:
    bool SpawnDesktopOpener(const std::string& url);
    void ReapOpeners();

    const Clock& clock_;
    Log& log_;
    bool openWithSystem_;
    Launcher launcher_;
    std::vector<UrlRequest> requests_;
    std::vector<pid_t> openers_;
};

} // namespace pv
