/*
 * Reads the ad dashboard from JSON into a table keyed by placement index, refusing the whole input
 * at the first fault. Load reads the file and hands its text to Parse, which checks the top-level
 * fields and calls ParsePlacement for each list entry. The helpers receive a text naming the
 * source and entry, so an AdPlacementsError points at the spot. Absent optional fields keep the
 * defaults of the structs.
 */
#include "platform/services/AdPlacements.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <array>
#include <fstream>
#include <set>

namespace pv {

namespace {

// ParseFormat accepts just the formats listed here, so a new AdFormat must be added here as well
// as in AdFormatName.
constexpr std::array<AdFormat, 5> kFormats{AdFormat::Banner, AdFormat::Interstitial, AdFormat::Native, AdFormat::Icon,
                                           AdFormat::RewardedVideo};

// Turns a misspelt field name into an error; otherwise it would pass as absent and the default
// would apply unnoticed.
void RefuseUnknownFields(const nlohmann::json& doc, const std::set<std::string>& known, const std::string& where) {
    for (const auto& [name, value] : doc.items())
        if (!known.contains(name)) throw AdPlacementsError(fmt::format("{}: unknown field '{}'", where, name));
}

template <class T>
T FieldOr(const nlohmann::json& doc, const char* name, T fallback, const char* expected, const std::string& where) {
    // Absent and null differ: a missing field takes the fallback, while a null is present, fails
    // the conversion and throws.
    if (!doc.contains(name)) return fallback;
    try {
        return doc.at(name).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw AdPlacementsError(fmt::format("{}: field '{}': expected {}", where, name, expected));
    }
}

AdFormat ParseFormat(const nlohmann::json& value, const std::string& where) {
    if (value.is_string())
        for (AdFormat format : kFormats)
            if (value.get<std::string>() == AdFormatName(format)) return format;
    throw AdPlacementsError(fmt::format(
        "{}: field 'fills': expected \"banner\", \"interstitial\", \"native\", \"icon\" or \"rewarded\", got {}", where,
        value.dump()));
}

std::pair<int, AdPlacement> ParsePlacement(const nlohmann::json& doc, const std::string& where) {
    if (!doc.is_object()) throw AdPlacementsError(where + ": expected a JSON object");
    RefuseUnknownFields(doc, {"index", "fills", "fillDelay", "failures", "showSeconds"}, where);
    if (!doc.contains("index")) throw AdPlacementsError(where + ": field 'index' is missing");
    // The fallback 0 is not reached, as a missing index has been refused just above.
    const int index = FieldOr<int>(doc, "index", 0, "an integer", where);
    AdPlacement placement;
    if (doc.contains("fills")) {
        if (!doc["fills"].is_array()) throw AdPlacementsError(where + ": field 'fills': expected a list of formats");
        // Each format sets the bit of its enum value: "banner" and "native" give 1 | 4 = 5. A
        // repeated format changes nothing, and an absent list leaves 0, which fills no format.
        for (const auto& format : doc["fills"])
            placement.formats |= 1u << static_cast<unsigned>(ParseFormat(format, where));
    }
    placement.fillDelay = FieldOr<double>(doc, "fillDelay", placement.fillDelay, "a number of seconds", where);
    placement.failures = FieldOr<int>(doc, "failures", placement.failures, "an integer", where);
    placement.showSeconds = FieldOr<double>(doc, "showSeconds", placement.showSeconds, "a number of seconds", where);
    if (placement.fillDelay < 0 || placement.showSeconds < 0 || placement.failures < 0)
        throw AdPlacementsError(where + ": 'fillDelay', 'showSeconds' and 'failures' cannot be negative");
    return {index, placement};
}

} // namespace

std::string_view AdFormatName(AdFormat format) {
    switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Native: return "native";
    case AdFormat::Icon: return "icon";
    case AdFormat::RewardedVideo: return "rewarded";
    }
    return "unknown";
}

const AdPlacement* AdPlacements::Find(int index) const {
    auto it = placements.find(index);
    // The pointer refers into the map, so it must not outlive the table or that entry.
    return it == placements.end() ? nullptr : &it->second;
}

AdPlacements AdPlacements::Parse(std::string_view json, const std::string& source) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw AdPlacementsError(fmt::format("{}: not valid JSON ({})", source, e.what()));
    }
    if (!doc.is_object()) throw AdPlacementsError(source + ": expected a JSON object");
    RefuseUnknownFields(doc, {"rateUsLink", "moreAppsLink", "hideAds", "placements"}, source);
    AdPlacements table;
    table.rateUsLink = FieldOr<std::string>(doc, "rateUsLink", table.rateUsLink, "a text", source);
    table.moreAppsLink = FieldOr<std::string>(doc, "moreAppsLink", table.moreAppsLink, "a text", source);
    table.hideAds = FieldOr<bool>(doc, "hideAds", table.hideAds, "true or false", source);
    // Without a list the table is valid but has no placements, so Find returns nullptr for any
    // index.
    if (!doc.contains("placements")) return table;
    if (!doc["placements"].is_array()) throw AdPlacementsError(source + ": field 'placements': expected a list");
    std::size_t i = 0;
    for (const auto& entry : doc["placements"]) {
        // For a source named ads.json, faults in the second entry are reported under "ads.json:
        // placements[1]".
        auto [index, placement] = ParsePlacement(entry, fmt::format("{}: placements[{}]", source, i++));
        // emplace keeps an existing entry and reports false, so a repeated index is caught before
        // it can replace the first.
        if (!table.placements.emplace(index, placement).second)
            throw AdPlacementsError(fmt::format("{}: placement index {} is listed twice", source, index));
    }
    return table;
}

AdPlacements AdPlacements::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw AdPlacementsError(file + ": the placements file cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return Parse(text, file);
}

} // namespace pv
