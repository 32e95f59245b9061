/*
 * Registers `push`, which hands a message to the push service, and the checks on analytics events.
 * The checks share EventsSinceMark, which turns the events sent after the "event" mark into a list
 * of names; they differ only in how they compare that list with the line. A failed check throws
 * with the wanted names and the list found.
 */
#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/LineCheck.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/PushService.h"

namespace pv::app {

namespace {
// The names of the events sent since the last mark.
std::vector<std::string> EventsSinceMark(ScenarioContext& context, const ScenarioLine& line) {
    // Looked up on each run of a command, so a missing service stops the scenario only when a line
    // needs it.
    const AnalyticsService* analytics = context.GetEngine().Service<AnalyticsService>();
    if (!analytics) throw ScenarioError::Unavailable(line.command);
    const auto sent = analytics->SentEvents();
    std::vector<std::string> names;
    // With a mark of 2 and 4 events sent, the names at indexes 2 and 3 are taken. The cut to the
    // list's size makes a mark beyond the end yield no names.
    for (std::size_t i = std::min(context.MarkOf("event"), sent.size()); i < sent.size(); ++i)
        names.push_back(sent[i].name);
    return names;
}

std::string ListOf(const std::vector<std::string>& names) { return fmt::format("[{}]", fmt::join(names, ", ")); }

bool Contains(const std::vector<std::string>& names, const std::string& name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The event may stand anywhere after the mark and may occur more than once.
void RunExpectEvent(ScenarioContext& context, const ScenarioLine& line) {
    const auto names = EventsSinceMark(context, line);
    if (!Contains(names, line.Arg(0).text)) throw ScenarioError::Failed("event " + line.Arg(0).text, ListOf(names));
}

// Covers only the time from the mark to this line; an event sent earlier or later does not fail
// it.
void RunExpectNoEvent(ScenarioContext& context, const ScenarioLine& line) {
    const auto names = EventsSinceMark(context, line);
    if (Contains(names, line.Arg(0).text)) throw ScenarioError::Failed("no event " + line.Arg(0).text, ListOf(names));
}

// Compares whole lists, so order and repeats count: two "start" events fail `expect events start`.
// Without names the line demands that nothing was sent since the mark.
void RunExpectEvents(ScenarioContext& context, const ScenarioLine& line) {
    const auto names = EventsSinceMark(context, line);
    std::vector<std::string> wanted;
    for (const ScenarioArg& arg : line.args) wanted.push_back(arg.text);
    if (names != wanted) throw ScenarioError::Failed("events " + ListOf(wanted), ListOf(names));
}

void RunPush(ScenarioContext& context, const ScenarioLine& line) {
    PushService* push = context.GetEngine().Service<PushService>();
    if (!push) throw ScenarioError::Unavailable(line.command);
    PushMessage message;
    message.From = line.Arg(0).text;
    // Any word but "opened" would count as received; the parse check at registration limits the
    // word to these two.
    message.NotificationOpened = line.Arg(1).text == "opened";
    // The remaining words become the data in the order written; with none, Data gets no entries.
    for (std::size_t i = 2; i < line.Count(); ++i) message.Data.push_back(line.Arg(i).text);
    push->Deliver(std::move(message));
}
} // namespace

void ScenarioCommands::RegisterAnalytics(CommandRegistry& commands) {
    // The count serves as an index into SentEvents in EventsSinceMark, so both must read the same
    // list.
    commands.AddCheckpoint("event", [](Engine& engine) -> std::size_t {
        const AnalyticsService* analytics = engine.Service<AnalyticsService>();
        return analytics ? analytics->SentEvents().size() : 0;
    });
    commands.Add({.name = "push",
                  .usage = "push SENDER opened|received [VALUE ...]",
                  .minArgs = 2,
                  .maxArgs = kAnyCount,
                  .parse =
                      [](const ScenarioLine& l, const ClassDB&) {
                          // Argument 1 is the word after the sender. Checking it here rejects a
                          // misspelt kind before the scenario runs.
                          LineCheck::OneOf(l, 1, "the kind", {"opened", "received"});
                      },
                  .run = RunPush});
    commands.Add(
        {.name = "expect event", .usage = "expect event NAME", .minArgs = 1, .maxArgs = 1, .run = RunExpectEvent});
    commands.Add({.name = "expect no-event",
                  .usage = "expect no-event NAME",
                  .minArgs = 1,
                  .maxArgs = 1,
                  .run = RunExpectNoEvent});
    commands.Add({.name = "expect events",
                  .usage = "expect events NAME ...",
                  .minArgs = 0,
                  .maxArgs = kAnyCount,
                  .run = RunExpectEvents});
}

} // namespace pv::app
