#pragma once
#include <string>
#include <string_view>

#include "platform/engine/EngineService.h"
#include "platform/services/DeviceProfile.h"
#include "platform/services/PackageInfo.h"

namespace pv {

/// The bridge to the device's platform classes: the package manager and the network state, as the
/// device profile describes them. Found with `engine.Service<DeviceBridge>()`.
class DeviceBridge : public EngineService {
public:
    explicit DeviceBridge(DeviceProfile profile) : profile_(std::move(profile)) {}

    /// The package manager's package-info lookup; throws PackageNotFoundError when the package is
    /// not installed.
    PackageInfo GetPackageInfo(std::string_view packageName) const;
    bool IsInstalled(std::string_view packageName) const;
    NetworkReachability Reachability() const { return profile_.reachability; }
    /// Reachable over carrier data or the local network.
    bool IsReachable() const { return profile_.reachability != NetworkReachability::NotReachable; }
    bool IsOffline() const { return profile_.offline; }
    const DeviceProfile& Profile() const { return profile_; }

    /// For tests and scenarios: the device changes.
    void Install(std::string packageName);
    void SetReachability(NetworkReachability reachability) { profile_.reachability = reachability; }

private:
    DeviceProfile profile_;
};

} // namespace pv
