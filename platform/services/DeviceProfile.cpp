/*
 * Turns the JSON text of a device profile into a DeviceProfile, or throws a DeviceProfileError
 * that begins with the source name. Load reads the whole file and hands it to Parse, which checks
 * the syntax, then the field names, then each value. Fields left out keep the defaults of the
 * struct.
 */
#include "platform/services/DeviceProfile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <set>

namespace pv {

namespace {

// The match is exact and case-sensitive, so "None" is refused just like an unknown word.
NetworkReachability ParseReachability(const std::string& text, const std::string& source) {
    if (text == "none") return NetworkReachability::NotReachable;
    if (text == "carrier-data") return NetworkReachability::CarrierData;
    if (text == "local-network") return NetworkReachability::LocalAreaNetwork;
    throw DeviceProfileError(
        fmt::format("{}: field 'reachability': expected \"none\", \"carrier-data\" or \"local-network\", got \"{}\"",
                    source, text));
}

template <class T>
T Field(const nlohmann::json& doc, const char* name, const char* expected, const std::string& source) {
    try {
        // A missing field and a value of the wrong type both throw a subclass of json::exception,
        // so one handler covers both. Parse checks for presence first, so what it meets here is a
        // wrong type, such as "offline": "yes".
        return doc.at(name).get<T>();
    } catch (const nlohmann::json::exception&) {
        throw DeviceProfileError(fmt::format("{}: field '{}': expected {}", source, name, expected));
    }
}

} // namespace

DeviceProfile DeviceProfile::Load(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw DeviceProfileError(fmt::format("{}: the device profile cannot be read", file));
    // An empty file gives an empty text, which Parse then refuses as invalid JSON.
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    return Parse(text, file);
}

DeviceProfile DeviceProfile::Parse(std::string_view json, const std::string& source) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(json);
    } catch (const nlohmann::json::parse_error& e) {
        throw DeviceProfileError(fmt::format("{}: not valid JSON ({})", source, e.what()));
    }
    // Valid JSON such as [] or 3 parses without error but has no named fields to read.
    if (!doc.is_object()) throw DeviceProfileError(fmt::format("{}: expected a JSON object", source));
    static const std::set<std::string> known{"platform", "applicationIdentifier", "installedPackages", "reachability",
                                             "offline"};
    for (const auto& [name, value] : doc.items())
        if (!known.contains(name)) throw DeviceProfileError(fmt::format("{}: unknown field '{}'", source, name));

    DeviceProfile profile;
    if (doc.contains("platform")) {
        profile.platform = Field<std::string>(doc, "platform", "\"android\" or \"desktop\"", source);
        if (profile.platform != "android" && profile.platform != "desktop")
            throw DeviceProfileError(fmt::format(
                "{}: field 'platform': expected \"android\" or \"desktop\", got \"{}\"", source, profile.platform));
    }
    if (doc.contains("applicationIdentifier"))
        profile.applicationIdentifier = Field<std::string>(doc, "applicationIdentifier", "a text", source);
    if (doc.contains("installedPackages"))
        profile.installedPackages =
            Field<std::vector<std::string>>(doc, "installedPackages", "a list of texts", source);
    if (doc.contains("offline")) profile.offline = Field<bool>(doc, "offline", "true or false", source);
    // An explicit reachability wins over offline: {"offline": true} alone gives NotReachable,
    // while adding "reachability": "carrier-data" keeps CarrierData with offline still true. This
    // must come after offline has been read.
    if (doc.contains("reachability"))
        profile.reachability = ParseReachability(Field<std::string>(doc, "reachability", "a text", source), source);
    else if (profile.offline)
        profile.reachability = NetworkReachability::NotReachable;
    return profile;
}

} // namespace pv
