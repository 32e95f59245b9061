/*
 * Exposes the graph's two keys as the integer properties TOP and BOTTOM, converting between int
 * and pv::KeyCode. The component keeps no copy of them: both getters and setters work straight on
 * the graph's own fields.
 */
#include "graphs/lift_make_your_lift_Component.h"

#include "platform/engine/reflection/ClassBuilder.h"

void lift_make_your_lift_Component::Bind([[maybe_unused]] pv::ClassBuilder<lift_make_your_lift_Component>& c) {
    c.Property<int>("TOP", &lift_make_your_lift_Component::GetTOP, &lift_make_your_lift_Component::SetTOP)
        .Property<int>("BOTTOM", &lift_make_your_lift_Component::GetBOTTOM, &lift_make_your_lift_Component::SetBOTTOM);
}

// A refused graph (another runtime version) has no variables: reads give the zero key code.
int lift_make_your_lift_Component::GetTOP() const { return GetGraph() ? static_cast<int>(GetGraph()->TOP) : 0; }
// Without a graph the key is dropped, so a later GetTOP still gives 0.
void lift_make_your_lift_Component::SetTOP(int key) {
    if (GetGraph()) GetGraph()->TOP = static_cast<pv::KeyCode>(key);
}
int lift_make_your_lift_Component::GetBOTTOM() const { return GetGraph() ? static_cast<int>(GetGraph()->BOTTOM) : 0; }
void lift_make_your_lift_Component::SetBOTTOM(int key) {
    if (GetGraph()) GetGraph()->BOTTOM = static_cast<pv::KeyCode>(key);
}
