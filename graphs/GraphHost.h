#pragma once
#include <memory>
#include <string>

#include "graphs/GraphModel.h"
#include "platform/engine/object/Behaviour.h"
#include "platform/scripting/ScriptLog.h"
#include "platform/scripting/ScriptRuntime.h"

/// The component that ties a graph to its object's life: creation (the graph's creation step, its
/// parent, the runtime's version check), the first frame (hook-up), every frame (the frame step)
/// and destruction (tear-down). The graph object is created with the component.
template <class Graph>
class GraphHost : public pv::Behaviour {
public:
    /// The graph; empty once the version check has refused it.
    Graph* GetGraph() const { return ExposedVariables.get(); }

    void OnStart() override {
        if (ExposedVariables) ExposedVariables->Start();
    }
    void OnFrame() override {
        if (ExposedVariables) ExposedVariables->Update();
    }

protected:
    void OnCreate() override {
        ExposedVariables->Awake();
        ExposedVariables->SetParent(GetGameObject());
        const pv::ScriptRuntime& runtime = pv::ScriptRuntime::Of(GetEngine());
        if (runtime.versionText != pv::ScriptRuntime::kVersion) {
            // fixed text: the runtime's refusal of graphs generated for another version
            pv::ScriptLog::Error(GetEngine(), "The generated code is not compatible with your current Quorvo Runtime " +
                                                  runtime.versionText);
            ExposedVariables.reset();
            pv::ScriptRuntime::Of(GetEngine()).RequestDebugPause();
        }
    }
    void OnDestroy() override {
        if (ExposedVariables) ExposedVariables->OnDestroy();
    }

    std::unique_ptr<Graph> ExposedVariables = std::make_unique<Graph>();
};
