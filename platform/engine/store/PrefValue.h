#pragma once
#include <string>
#include <variant>

namespace pv {

/// One stored value: the key-value store keeps ints, floats and texts, each under its own type.
using PrefValue = std::variant<int, float, std::string>;

} // namespace pv
