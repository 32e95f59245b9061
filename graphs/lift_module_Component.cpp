/*
 * Registers no properties, since this graph offers none to scene data.
 */
#include "graphs/lift_module_Component.h"

#include "platform/engine/reflection/ClassBuilder.h"

void lift_module_Component::Bind([[maybe_unused]] pv::ClassBuilder<lift_module_Component>& c) {}
