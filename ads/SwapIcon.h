#pragma once

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// The parent of the cross-promotion icon: every 6.5 s of game time it switches its first child off
/// for half a second and on again, which restarts the icon's rotation and brings back an icon that
/// was hidden while the list was empty. Hides itself when the player has bought the removal of ads.
class SwapIcon : public pv::Behaviour {
public:
    int sceneIndex = 0; ///< kept for the scenes; not used

    static void Bind(pv::ClassBuilder<SwapIcon>& c);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    pv::Routine Cycle();
    bool FacadeExists();
    void SetFirstChildActive(bool active);
};
