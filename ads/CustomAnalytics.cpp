/*
 * Turns game events into analytics event names and sends them without letting a failure reach the
 * game. Each log method builds its name with Join, in most cases after Underscored, and passes it
 * to SendGuarded, which calls Send and then writes the debug lines. Anything thrown on the way is
 * described by FullText and logged instead. Apart from this path, getConsentValue keeps a cached
 * copy of the stored consent value.
 */
#include "ads/CustomAnalytics.h"

#include <cxxabi.h>

#include <exception>
#include <memory>
#include <stdexcept>
#include <typeinfo>

#include "platform/engine/Engine.h"
#include "platform/engine/store/PrefsStore.h"
#include "platform/services/AnalyticsService.h"

std::int32_t CustomAnalytics::ConsentValue = -1;

namespace {

std::string Demangled(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so the pointer is released with free and not
    // with delete.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

/// The caught error as "type: message" (this build records no stack traces).
std::string FullText(std::exception_ptr error) {
    try {
        // Rethrowing is the way to get at the type and message behind an exception_ptr.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Demangled(typeid(e).name()) + ": " + e.what();
    } catch (...) {
        // For something not derived from std::exception only the type is known: a thrown 5 is
        // reported as "int: unknown error".
        const std::type_info* type = abi::__cxa_current_exception_type();
        return (type ? Demangled(type->name()) : std::string("unknown")) + ": unknown error";
    }
}

// Takes two to four pieces; those left out are empty views and add nothing. The size is reserved
// first, so the appends do not reallocate.
std::string Join(std::string_view a, std::string_view b, std::string_view c = {}, std::string_view d = {}) {
    std::string out;
    out.reserve(a.size() + b.size() + c.size() + d.size());
    return out.append(a).append(b).append(c).append(d);
}

} // namespace

// Replaces each space separately: "Ice  Cave" with two spaces becomes "Ice__Cave".
std::string CustomAnalytics::Underscored(std::string_view text) {
    std::string out(text);
    for (char& ch : out)
        if (ch == ' ') ch = '_';
    return out;
}

void CustomAnalytics::Info(pv::Engine& engine, const std::string& line) { engine.GetLog().Info(line); }

void CustomAnalytics::Send(pv::Engine& engine, const std::string& eventName) {
    pv::AnalyticsService* service = engine.Service<pv::AnalyticsService>();
    // Thrown so that a missing service ends in the same error line as a failing one.
    if (!service) throw std::runtime_error("the analytics service is not available");
    service->LogEvent(eventName);
}

template <class AfterSend>
void CustomAnalytics::SendGuarded(pv::Engine& engine, const std::string& eventName, AfterSend&& afterSend) {
    try {
        Send(engine, eventName);
        // Inside the try block, so the success lines are written only after Send has returned.
        afterSend();
    } catch (...) {
        Info(engine, "Analytics: Error in Analytics: " + FullText(std::current_exception()));
    }
}

void CustomAnalytics::logLevelStarted(pv::Engine& engine, std::string_view level, std::string_view levelNo) {
    // Written before the send, so this line appears even when the event fails.
    Info(engine, Join("level  ", level));
    SendGuarded(engine, Join("level_started_", level, "_", levelNo), [&] {
        Info(engine, Join("Analytics: level_started", level, "_", levelNo));
        Info(engine, Join("Analytics: logLevelStarted:", level, ":", levelNo));
    });
}

void CustomAnalytics::logLevelStarted(pv::Engine& engine, std::string_view /*world*/, std::string_view level,
                                      std::string_view levelNo) {
    // Unlike the overload without a world, this one replaces spaces: "Desert 2" and "5" give
    // "level_started_Desert_2_5", where the other sends "level_started_Desert 2_5".
    const std::string l = Underscored(level);
    SendGuarded(engine, Join("level_started_", l, "_", levelNo),
                [&] { Info(engine, Join("Analytics: level_started", l, "_", levelNo)); });
}

void CustomAnalytics::logLevelFailed(pv::Engine& engine, std::string_view level, std::string_view levelNo) {
    const std::string name = Join("level_failed_", Underscored(level), "_", levelNo);
    SendGuarded(engine, name, [&] { Info(engine, "Analytics: " + name); });
}

void CustomAnalytics::logLevelFailed(pv::Engine& engine, std::string_view world, std::string_view level,
                                     std::string_view levelNo) {
    const std::string l = Underscored(level);
    const std::string name = Join("level_failed_", l, "_", levelNo);
    SendGuarded(engine, name, [&] {
        Info(engine, "Analytics: " + name);
        // The world goes into this log line only, not into the event name. Two Joins are needed
        // because the line has six pieces and Join takes four.
        Info(engine, Join("Analytics: logLevelFailed:", world, ":", l) + Join(":", levelNo));
    });
}

void CustomAnalytics::logLevelCompleted(pv::Engine& engine, std::string_view level, std::string_view levelNo) {
    const std::string name = Join("level_completed_", Underscored(level), "_", levelNo);
    SendGuarded(engine, name, [&] { Info(engine, "Analytics: " + name); });
}

void CustomAnalytics::logLevelCompleted(pv::Engine& engine, std::string_view /*world*/, std::string_view level,
                                        std::string_view levelNo) {
    logLevelCompleted(engine, level, levelNo);
}

void CustomAnalytics::logDesignEvent(pv::Engine& engine, std::string_view eventName) {
    const std::string name = Underscored(eventName);
    SendGuarded(engine, name, [&] { Info(engine, "Analytics: " + name); });
}

void CustomAnalytics::logNotificationOpened(pv::Engine& engine, std::string_view level) {
    Info(engine, Join("level  ", level));
    // The level goes in unchanged, so "Daily Gift" is sent as "Open_Daily Gift".
    const std::string name = Join("Open_", level);
    SendGuarded(engine, name, [&] { Info(engine, "Analytics: " + name); });
}

int CustomAnalytics::getConsentValue(pv::Engine& engine) {
    // Only 0 and 1 are read again: a larger cached value stays for the whole process.
    if (ConsentValue <= 1) {
        const pv::PrefsStore* store = engine.Service<pv::PrefsStore>();
        // Without a store the result is 0, which is cached but still read again on the next call.
        // Once 2 has been read, a later change in the store goes unnoticed.
        ConsentValue = store ? store->GetInt("ConsentValue", 0) : 0;
    }
    return ConsentValue;
}

void CustomAnalytics::Bind(pv::ClassBuilder<CustomAnalytics>& c) {
    c.Static("ConsentValue", &CustomAnalytics::ConsentValue);
}
