#pragma once
#include <stdexcept>
#include <string>

#include "platform/engine/QuotedText.h"

namespace pv {

/// A scene file that cannot be loaded; `what()` is the one line that says where and why
/// ("scenes/X.json: object 'Player' (id player), component Health, field maxHealth: expected ...").
/// Texts of the file in it (ids, names, keys) have their control characters escaped, so that it
/// stays one line.
class SceneFileError : public std::runtime_error {
public:
    explicit SceneFileError(const std::string& message) : std::runtime_error(QuotedText::Escaped(message)) {}
};

} // namespace pv
