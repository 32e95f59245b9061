/*
 * Declares a behaviour whose two handlers switch the same three objects in opposite directions;
 * all three must be assigned, because both handlers dereference them.
 */
#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Shows and hides the scrolling privacy text.
class privacypolicy : public pv::Behaviour {
public:
    pv::Ref<pv::GameObject> scrollview;
    pv::Ref<pv::GameObject> crossbt;
    pv::Ref<pv::GameObject> privacyButton;

    void OnPrivacyButtonClicked();
    void OnExitButtonClicked();

    static void Bind(pv::ClassBuilder<privacypolicy>& c);
};
