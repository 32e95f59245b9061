/*
 * Defines the component's Bind step with an empty body, so nothing is bound through the builder.
 */
#include "graphs/active_anim_Component.h"

#include "platform/engine/reflection/ClassBuilder.h"

void active_anim_Component::Bind([[maybe_unused]] pv::ClassBuilder<active_anim_Component>& c) {}
