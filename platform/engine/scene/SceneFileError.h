#pragma once
#include <stdexcept>

namespace pv {

/// A scene file that cannot be loaded; `what()` is the one line that says where and why
/// ("scenes/X.json: object 'Player' (id player), component Health, field maxHealth: expected ...").
class SceneFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace pv
