/*
 * Registers the light's fields with the class builder, each under the name it has in the class.
 */
#include "platform/engine/render/Light.h"

namespace pv {

void Light::Bind(ClassBuilder<Light>& c) {
    c.Field("type", &Light::type)
        .Field("intensity", &Light::intensity)
        .Field("color", &Light::color)
        .Field("range", &Light::range)
        .Field("spotAngle", &Light::spotAngle)
        .Field("shadows", &Light::shadows);
}

} // namespace pv
