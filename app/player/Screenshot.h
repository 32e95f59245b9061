#pragma once
#include <string>

#include "platform/engine/Math.h"

namespace pv::app {

/// The picture in the back buffer (just drawn, not yet presented) as an opaque RGB PNG file.
class Screenshot {
public:
    static bool Write(glm::ivec2 size, const std::string& path, std::string& error);
};

} // namespace pv::app
