#pragma once
#include "graphs/GraphHost.h"
#include "graphs/active_anim.h"

namespace pv {
template <class T>
class ClassBuilder;
} // namespace pv

/// The host of the animation trigger graph on its object.
class active_anim_Component : public GraphHost<active_anim> {
public:
    static void Bind(pv::ClassBuilder<active_anim_Component>& c);
};
