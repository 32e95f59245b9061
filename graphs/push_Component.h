#pragma once
#include "graphs/GraphHost.h"
#include "graphs/push.h"

namespace pv {
template <class T>
class ClassBuilder;
} // namespace pv

/// The host of the push volume graph on its object.
class push_Component : public GraphHost<push> {
public:
    static void Bind(pv::ClassBuilder<push_Component>& c);
};
