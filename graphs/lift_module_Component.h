#pragma once
#include "graphs/GraphHost.h"
#include "graphs/lift_module.h"

namespace pv {
template <class T>
class ClassBuilder;
} // namespace pv

/// The host of the two-stop lift controller graph on its object.
class lift_module_Component : public GraphHost<lift_module> {
public:
    static void Bind(pv::ClassBuilder<lift_module_Component>& c);
};
