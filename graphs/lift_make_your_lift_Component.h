#pragma once
#include "graphs/GraphHost.h"
#include "graphs/lift_make_your_lift.h"

namespace pv {
template <class T>
class ClassBuilder;
} // namespace pv

/// The host of the multi-floor lift controller graph on its object.
class lift_make_your_lift_Component : public GraphHost<lift_make_your_lift> {
public:
    // The graph's public variables, as key codes (scene data).
    int GetTOP() const;
    void SetTOP(int key);
    int GetBOTTOM() const;
    void SetBOTTOM(int key);

    static void Bind(pv::ClassBuilder<lift_make_your_lift_Component>& c);
};
