/*
 * Registers no properties; the push graph has none to set.
 */
#include "graphs/push_Component.h"

#include "platform/engine/reflection/ClassBuilder.h"

void push_Component::Bind([[maybe_unused]] pv::ClassBuilder<push_Component>& c) {}
