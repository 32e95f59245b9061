#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/engine/reflection/EnumTable.h"

namespace pv {

/// The values are the ones scene data authors.
enum class LightType { Spot = 0, Directional = 1, Point = 2 };
/// The names scene files and scenarios use.
inline constexpr EnumEntry<LightType> kLightTypeNames[] = {
    {"Spot", LightType::Spot}, {"Directional", LightType::Directional}, {"Point", LightType::Point}};

/// A light: a directional light shines along its object's forward axis.
class Light final : public Behaviour {
public:
    LightType type = LightType::Point;
    float intensity = 1;
    Color color{1, 1, 1, 1};
    float range = 10;     ///< metres, point and spot lights
    float spotAngle = 30; ///< degrees, spot lights
    bool shadows = false;

    static void Bind(ClassBuilder<Light>& c);
};

} // namespace pv
