#pragma once
#include <string>

#include "platform/engine/object/Object.h"

namespace pv {

/// A shared resource loaded from a path (materials, textures, clips). Loaded once per engine and
/// shared by everything that names the same path; changes to it last as long as the engine.
class Asset : public Object {
public:
    const std::string& Path() const { return path_; }

private:
    friend class AssetLibrary;
    std::string path_;
};

} // namespace pv
