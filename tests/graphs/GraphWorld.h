#pragma once
// An engine with what the graphs run on: input, physics (triggers, controller hits), animation,
// the scripting runtime's components and the graph hosts, and a capture of the log.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "graphs/Register.h"
#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/physics/PhysicsWorld.h"
#include "platform/engine/physics/Register.h"
#include "platform/engine/render/Register.h"
#include "platform/scripting/Register.h"

class GraphWorld : public ::testing::Test {
protected:
    GraphWorld() : input(engine.AddService(std::make_unique<pv::Input>(engine.GetClock()))) {
        pv::InstallPhysics(engine);
        pv::InstallMedia(engine);
        pv::RegisterScriptingClasses(engine.Classes());
        RegisterGraphsClasses(engine.Classes());
    }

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

    /// Runs frames of the engine.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.RunFrame();
    }

    pv::Engine engine;
    pv::Input& input;
};
