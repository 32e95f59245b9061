#pragma once
// The shared test world as a fixture for the graphs: they run on its input, physics (triggers,
// controller hits), animation, the scripting runtime's components and the graph hosts.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "graphs/Register.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Register.h"
#include "platform/engine/render/Register.h"
#include "platform/scripting/Register.h"
#include "tests/support/TestWorld.h"

class GraphWorld : public ::testing::Test, public pv::test::TestWorld {
protected:
    /// A new object of the world (this hides the world's look-up by name).
    pv::GameObject& Object(const std::string& name, pv::Vec3 position = {0, 0, 0}, pv::GameObject* parent = nullptr) {
        pv::GameObject& o = engine.CreateObject(name, parent ? &parent->GetTransform() : nullptr);
        o.GetTransform().SetPosition(position);
        return o;
    }

    int LogCount(std::string_view text) {
        int n = 0;
        for (const pv::LogLine& line : engine.GetLog().Lines())
            if (line.text.find(text) != std::string::npos) ++n;
        return n;
    }

    pv::Input& input = *engine.Service<pv::Input>();
};
