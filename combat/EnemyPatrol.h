#pragma once
#include "platform/engine/Math.h"
#include "platform/engine/object/Ref.h"
#include "platform/engine/reflection/ClassBuilder.h"
#include "platform/kit/EnemyAI.h"

/// The enemy soldiers' AI: the kit's enemy AI plus a patrol. An enemy with a `targetobj` walks
/// along +x looking at `back` for `pathdictance` seconds, then along -x looking at `targetobj` for
/// as long, and so on, until it becomes aware of the player; the next switch then finds it aware
/// and the switching stops for good.
class EnemyPatrol : public pv::EnemyAI {
public:
    pv::Ref<pv::GameObject> targetobj;
    pv::Ref<pv::GameObject> back;
    pv::Vec3 target{0, 0, 0};
    pv::Vec3 target2{0, 0, 0};
    pv::Vec3 target3{0, 0, 0};
    pv::Vec3 target4{0, 0, 0};
    bool walk = false;
    bool turn = true;
    /// Seconds of game time of each leg.
    float pathdictance = 0;

    static void Bind(pv::ClassBuilder<EnemyPatrol>& c);

    /// Starts the outward leg and schedules `turning` after `pathdictance` seconds.
    void walking();
    /// Starts the return leg and schedules `walking` after `pathdictance` seconds.
    void turning();

protected:
    void OnCreate() override;
    void OnUnawareStep() override;
};
