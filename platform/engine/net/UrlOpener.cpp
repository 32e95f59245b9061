/*
 * Records each URL the game opens and, when allowed, passes it to a launcher. Open checks the URL
 * first, then launches, then records whether the launch worked. The default launcher starts a
 * child process without waiting for it, and its pid stays in openers_ until the reaping at a
 * frame's end collects it.
 */
#include "platform/engine/net/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/time/Clock.h"

extern char** environ;

namespace pv {

namespace {

std::string LowerScheme(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return {};
    std::string scheme(url.substr(0, colon));
    std::ranges::transform(scheme, scheme.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

} // namespace

UrlOpener::UrlOpener(const Clock& clock, Log& log, bool openWithSystem, Launcher launcher)
    : clock_(clock), log_(log), openWithSystem_(openWithSystem), launcher_(std::move(launcher)) {
    // The default launcher captures this, so it is valid only while this object stays at its
    // address; copying is deleted for the class.
    if (!launcher_) launcher_ = [this](const std::string& url) { return SpawnDesktopOpener(url); };
}

bool UrlOpener::IsSafeToHand(std::string_view url) {
    const std::string scheme = LowerScheme(url);
    if (scheme != "http" && scheme != "https" && scheme != "mailto" && scheme != "market") return false;
    // Spaces and control characters would let one URL read as several, or as something else.
    return std::ranges::none_of(url, [](unsigned char c) { return c <= 0x20 || c == 0x7f; });
}

void UrlOpener::Open(std::string url) {
    bool handed = false;
    if (openWithSystem_) {
        if (IsSafeToHand(url))
            handed = launcher_(url);
        else
            log_.Warning(fmt::format("URL not opened: only http, https, mailto and market links are handed to the "
                                     "system ('{}')",
                                     url));
    }
    // Recorded last because the URL is moved from here; handed stays false for record-only,
    // refused and failed launches alike.
    requests_.push_back({std::move(url), clock_.FrameCount(), handed});
}

bool UrlOpener::SpawnDesktopOpener(const std::string& url) {
    // The URL is one argument of the opener's argv; no shell ever reads it.
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    const int rc = ::posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        log_.Warning(fmt::format("URL not opened: could not start {}", program));
        return false;
    }
    // True means only that the process started; its exit status is not looked at.
    openers_.push_back(pid);
    return true;
}

void UrlOpener::ReapOpeners() {
    std::erase_if(openers_, [](pid_t pid) {
        int status = 0;
        // With WNOHANG, 0 means the child still runs, so its pid is kept. A pid (now reaped) or -1
        // (nothing to wait for) drops the entry.
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

} // namespace pv
