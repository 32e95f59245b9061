/*
 * Checks scripts' expectations about the URLs the game asked to open. The "url" channel reports
 * how many requests there are so far, and such a count serves as the mark from which both checks
 * read. Neither check waits or runs frames: it judges the requests present when its line is
 * reached.
 */
#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"
#include "platform/engine/net/UrlOpener.h"

namespace pv::app {

namespace {
// The URLs asked for since the last mark.
std::vector<std::string> UrlsSinceMark(ScenarioContext& context, const ScenarioLine& line) {
    const UrlOpener* opener = context.GetEngine().Service<UrlOpener>();
    if (!opener) throw ScenarioError::Unavailable(line.command);
    const auto requests = opener->Requests();
    std::vector<std::string> urls;
    // With a mark of 2 and 5 requests, those at 2, 3 and 4 are taken; a mark at the end gives an
    // empty list.
    for (std::size_t i = std::min(context.MarkOf("url"), requests.size()); i < requests.size(); ++i)
        urls.push_back(requests[i].url);
    return urls;
}

bool Contains(const std::vector<std::string>& urls, const std::string& url) {
    // Compares whole strings, so a different query or a trailing slash is another URL.
    return std::find(urls.begin(), urls.end(), url) != urls.end();
}

std::string ListOf(const std::vector<std::string>& urls) { return fmt::format("[{}]", fmt::join(urls, ", ")); }

void RunExpectUrl(ScenarioContext& context, const ScenarioLine& line) {
    const auto urls = UrlsSinceMark(context, line);
    if (!Contains(urls, line.Arg(0).text)) throw ScenarioError::Failed("url " + line.Arg(0).text, ListOf(urls));
}

void RunExpectNoUrl(ScenarioContext& context, const ScenarioLine& line) {
    const auto urls = UrlsSinceMark(context, line);
    // An empty list passes, whereas a missing opener has already stopped the line as unavailable.
    if (Contains(urls, line.Arg(0).text)) throw ScenarioError::Failed("no url " + line.Arg(0).text, ListOf(urls));
}
} // namespace

void ScenarioCommands::RegisterUrls(CommandRegistry& commands) {
    commands.AddCheckpoint("url", [](Engine& engine) -> std::size_t {
        const UrlOpener* opener = engine.Service<UrlOpener>();
        // Without an opener the count is 0, so taking a mark does not fail; only the checks
        // themselves do.
        return opener ? opener->Requests().size() : 0;
    });
    commands.Add({.name = "expect url", .usage = "expect url URL", .minArgs = 1, .maxArgs = 1, .run = RunExpectUrl});
    commands.Add(
        {.name = "expect no-url", .usage = "expect no-url URL", .minArgs = 1, .maxArgs = 1, .run = RunExpectNoUrl});
}

} // namespace pv::app
