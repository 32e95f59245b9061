/*
 * Registers the scenario checks on advertising. `expect ad` and `expect ads` read the mediation
 * service's call list from the "ad" mark onwards, through CallsSinceMark, while `expect
 * ad-showing` ignores the mark and looks at the ads the embedded service shows at that moment. A
 * check that holds simply returns; one that does not throws a ScenarioError carrying the wanted
 * text and a list of what was found.
 */
#include <fmt/format.h>

#include "app/scenario/CommandRegistry.h"
#include "app/scenario/ScenarioCommands.h"
#include "app/scenario/ScenarioContext.h"
#include "app/scenario/ScenarioError.h"
#include "platform/engine/Engine.h"
#include "platform/services/AdMediationService.h"
#include "platform/services/EmbeddedAdMediationService.h"

namespace pv::app {

namespace {
// With a mark of 3 and 5 calls made, this returns the last two. A mark beyond the end of the list
// is cut to its size and gives an empty result instead of an invalid range.
std::vector<AdCall> CallsSinceMark(ScenarioContext& context, const ScenarioLine& line) {
    const AdMediationService* ads = context.GetEngine().Service<AdMediationService>();
    if (!ads) throw ScenarioError::Unavailable(line.command);
    const auto calls = ads->Calls();
    const std::size_t from = std::min(context.MarkOf("ad"), calls.size());
    return {calls.begin() + static_cast<std::ptrdiff_t>(from), calls.end()};
}

std::string ListOf(const std::vector<AdCall>& calls) {
    std::vector<std::string> texts;
    for (const AdCall& call : calls) texts.push_back(call.Text());
    return fmt::format("[{}]", fmt::join(texts, ", "));
}

// The call's name and, in order, at least the arguments given.
bool Matches(const AdCall& call, const ScenarioLine& line) {
    // Arg(0) is the call's name, hence the + 1: for `expect ad show-banner 2` Count is 2, so a
    // call without arguments fails (1 < 2) and one with two passes, its second argument left
    // unchecked.
    if (call.name != line.Arg(0).text || call.args.size() + 1 < line.Count()) return false;
    for (std::size_t i = 1; i < line.Count(); ++i)
        if (call.args[i - 1] != line.Arg(i).text) return false;
    return true;
}

// "show-banner" compares the name only; "show-banner:2" the name and every argument.
bool MatchesWord(const AdCall& call, const std::string& word) {
    if (word.find(':') == std::string::npos) return call.name == word;
    // A call show-banner with arguments 2 and top joins to "show-banner:2:top", so the word
    // "show-banner:2" does not match it.
    std::string joined = call.name;
    for (const std::string& arg : call.args) joined += ":" + arg;
    return joined == word;
}

// One matching call anywhere after the mark is enough; its position and the other calls do not
// matter.
void RunExpectAd(ScenarioContext& context, const ScenarioLine& line) {
    const auto calls = CallsSinceMark(context, line);
    for (const AdCall& call : calls)
        if (Matches(call, line)) return;
    std::vector<std::string> wanted;
    for (const ScenarioArg& arg : line.args) wanted.push_back(arg.text);
    throw ScenarioError::Failed(fmt::format("ad call {}", fmt::join(wanted, " ")), ListOf(calls));
}

// The calls must match the words one to one and in order, so a line without words demands that no
// call was made since the mark.
void RunExpectAds(ScenarioContext& context, const ScenarioLine& line) {
    const auto calls = CallsSinceMark(context, line);
    // Equal counts are settled first, which keeps Arg(i) within the line in the loop below.
    bool same = calls.size() == line.Count();
    for (std::size_t i = 0; same && i < calls.size(); ++i) same = MatchesWord(calls[i], line.Arg(i).text);
    if (same) return;
    std::vector<std::string> wanted;
    for (const ScenarioArg& arg : line.args) wanted.push_back(arg.text);
    throw ScenarioError::Failed(fmt::format("ad calls [{}]", fmt::join(wanted, ", ")), ListOf(calls));
}
std::string TextOf(const ShownAd& ad) {
    std::string text = fmt::format("{}:{}", AdFormatName(ad.format), ad.placement);
    if (ad.host) text += ":" + ad.host->Name();
    return text;
}

// An ad of that format on screen now; with a placement, of that placement; with a host, in it.
void RunExpectAdShowing(ScenarioContext& context, const ScenarioLine& line) {
    const auto* ads = context.GetEngine().Service<EmbeddedAdMediationService>();
    if (!ads) throw ScenarioError::Unavailable(line.command);
    std::vector<std::string> texts;
    for (const ShownAd& ad : ads->Showing()) {
        // Collected before the tests, so that a failure can list the ads passed over.
        texts.push_back(TextOf(ad));
        const bool format = AdFormatName(ad.format) == line.Arg(0).text;
        // Compared as text: "02" does not match placement 2.
        const bool placement = line.Count() < 2 || std::to_string(ad.placement) == line.Arg(1).text;
        // An ad without a host fails once the line names one.
        const bool host = line.Count() < 3 || (ad.host && ad.host->Name() == line.Arg(2).text);
        if (format && placement && host) return;
    }
    std::vector<std::string> wanted;
    for (const ScenarioArg& arg : line.args) wanted.push_back(arg.text);
    throw ScenarioError::Failed(fmt::format("an ad showing: {}", fmt::join(wanted, " ")),
                                fmt::format("[{}]", fmt::join(texts, ", ")));
}
} // namespace

// Calls to the ad-mediation service (names in docs/scenario.md), since the last `mark`.
void ScenarioCommands::RegisterAds(CommandRegistry& commands) {
    commands.Add({.name = "expect ad", .usage = "expect ad CALL [ARG ...]", .minArgs = 1, .maxArgs = kAnyCount});
    commands.Add({.name = "expect ads", .usage = "expect ads CALL ...", .minArgs = 0, .maxArgs = kAnyCount});
    // Counts the same list that CallsSinceMark cuts. Without the service the count is 0, so the
    // counter itself does not throw; the check does when it is reached.
    commands.AddCheckpoint("ad", [](Engine& engine) -> std::size_t {
        const AdMediationService* ads = engine.Service<AdMediationService>();
        return ads ? ads->Calls().size() : 0;
    });
    // SetRun throws for a name that is not registered, so it has to follow the Add of that name.
    commands.SetRun("expect ad", RunExpectAd);
    commands.SetRun("expect ads", RunExpectAds);
    // What the embedded service has on screen now (what the desktop player draws).
    commands.Add({.name = "expect ad-showing",
                  .usage = "expect ad-showing FORMAT [PLACEMENT [HOST]]",
                  .minArgs = 1,
                  .maxArgs = 3});
    commands.SetRun("expect ad-showing", RunExpectAdShowing);
}

} // namespace pv::app
