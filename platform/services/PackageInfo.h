#pragma once
#include <stdexcept>
#include <string>

namespace pv {

/// What the package manager tells about an installed package.
struct PackageInfo {
    std::string packageName;
};

/// The package manager's answer for a package that is not installed.
class PackageNotFoundError : public std::runtime_error {
public:
    explicit PackageNotFoundError(const std::string& package) : std::runtime_error(package) {}
};

} // namespace pv
