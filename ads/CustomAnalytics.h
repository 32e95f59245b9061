#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace pv {
class Engine;
template <class T>
class ClassBuilder;
} // namespace pv

/// The game's one gateway to the analytics service. Every operation turns its texts into one event
/// name, sends it as a parameterless event and writes its "Analytics: " debug lines. A failure of
/// the service never reaches the caller: it is logged as one "Analytics: Error in Analytics: " line.
/// A missing piece of text counts as empty.
class CustomAnalytics {
public:
    /// The cached consent value; -1 until first read from the store.
    static std::int32_t ConsentValue;

    /// "level_started_" + level + "_" + levelNo, spaces kept. The form every menu and gameplay event uses.
    static void logLevelStarted(pv::Engine& engine, std::string_view level, std::string_view levelNo);
    /// "level_started_" + level (spaces to "_") + "_" + levelNo; world is not used.
    static void logLevelStarted(pv::Engine& engine, std::string_view world, std::string_view level,
                                std::string_view levelNo);
    static void logLevelFailed(pv::Engine& engine, std::string_view level, std::string_view levelNo);
    static void logLevelFailed(pv::Engine& engine, std::string_view world, std::string_view level,
                               std::string_view levelNo);
    static void logLevelCompleted(pv::Engine& engine, std::string_view level, std::string_view levelNo);
    static void logLevelCompleted(pv::Engine& engine, std::string_view world, std::string_view level,
                                  std::string_view levelNo);
    /// The event name with spaces turned into "_".
    static void logDesignEvent(pv::Engine& engine, std::string_view eventName);
    /// "Open_" + level, spaces kept (push notifications).
    static void logNotificationOpened(pv::Engine& engine, std::string_view level);
    /// The consent value: read again from "ConsentValue" (default 0) while the cache is 1 or less.
    static int getConsentValue(pv::Engine& engine);

    static void Bind(pv::ClassBuilder<CustomAnalytics>& c);

private:
    static std::string Underscored(std::string_view text);
    /// Sends the event, then writes the lines after it; all under the analytics catch-all.
    template <class AfterSend>
    static void SendGuarded(pv::Engine& engine, const std::string& eventName, AfterSend&& afterSend);
    static void Send(pv::Engine& engine, const std::string& eventName);
    static void Info(pv::Engine& engine, const std::string& line);
};
