#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace pv {

/// How the device reports its network, as the game asks for it.
enum class NetworkReachability { NotReachable = 0, CarrierData = 1, LocalAreaNetwork = 2 };

/// A device profile file could not be read.
class DeviceProfileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The device a run pretends to be: read from a JSON file (`--device`), or the default one.
///
///     { "platform": "android", "applicationIdentifier": "com.company.game",
///       "installedPackages": ["com.other.game"], "reachability": "local-network", "offline": false }
///
/// "reachability" is "none", "carrier-data" or "local-network"; "offline": true makes every HTTP
/// request fail at once (and, unless "reachability" says otherwise, reports "none"). Every field is
/// optional; unknown fields are refused so that a misspelt one does not pass unnoticed.
struct DeviceProfile {
    std::string platform = "android";
    std::string applicationIdentifier = "com.pvgame.player";
    std::vector<std::string> installedPackages;
    NetworkReachability reachability = NetworkReachability::LocalAreaNetwork;
    bool offline = false;

    /// Throws DeviceProfileError naming the file and what is wrong.
    static DeviceProfile Load(const std::string& file);
    static DeviceProfile Parse(std::string_view json, const std::string& source);
};

} // namespace pv
