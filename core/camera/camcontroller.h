#pragma once
#include <vector>

#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// The camera point switcher of the start of play: runs the intro camera over `camposition`, one
/// point per frame, then hands over to the gameplay camera and waits, time stopped, on the play
/// control. Sits on the object tagged "camcontrol".
class camcontroller : public pv::Behaviour {
public:
    pv::Ref<pv::GameObject> Maincam;
    pv::Ref<pv::GameObject> introcam;
    pv::Ref<pv::GameObject> campoint;
    std::vector<pv::Ref<pv::GameObject>> camposition;
    /// The next camera point of the run.
    int num = 0;
    /// The running level; set at start and by the gameplay manager, read by nobody here.
    int currentLevel = 0;

    void OnStart() override;
    void swichposition();
    void lastcam();

    static void Bind(pv::ClassBuilder<camcontroller>& c);

private:
    void SetIntroTarget(const pv::Ref<pv::GameObject>& point);
    void SetPlayButtonActive(bool active);
};
