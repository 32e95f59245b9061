#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/engine/object/GameObject.h"
#include "platform/engine/reflection/ClassBuilder.h"

/// Circles its object around a fixed point (taken from `target` once, at start) about the world
/// up axis: 20 degrees per second of game time at speed 1.
class MovementCamera : public pv::Behaviour {
public:
    pv::Ref<pv::GameObject> target;
    float speedMove = 1;
    pv::Vec3 point{0, 0, 0};

    void OnStart() override;
    void OnFrame() override;

    static void Bind(pv::ClassBuilder<MovementCamera>& c);
};
