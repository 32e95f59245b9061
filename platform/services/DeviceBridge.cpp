/*
 * Answers package questions by an exact, case-sensitive search of the profile's package list,
 * which Install can extend while the run goes on.
 */
#include "platform/services/DeviceBridge.h"

#include <algorithm>

namespace pv {

bool DeviceBridge::IsInstalled(std::string_view packageName) const {
    return std::ranges::find(profile_.installedPackages, packageName) != profile_.installedPackages.end();
}

PackageInfo DeviceBridge::GetPackageInfo(std::string_view packageName) const {
    if (!IsInstalled(packageName)) throw PackageNotFoundError(std::string(packageName));
    return PackageInfo{std::string(packageName)};
}

void DeviceBridge::Install(std::string packageName) {
    // A name already listed is not added twice.
    if (!IsInstalled(packageName)) profile_.installedPackages.push_back(std::move(packageName));
}

} // namespace pv
