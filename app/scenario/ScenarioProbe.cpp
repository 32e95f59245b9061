/*
 * Records frames, key presses and pointer movement in public fields, and changes its own or the
 * engine's state when one of its operations is called. OnFrame refreshes the input fields on each
 * step, and Bind publishes fields and operations under fixed strings, so that they can be reached
 * by name.
 */
#include "app/scenario/ScenarioProbe.h"

#include <stdexcept>

#include "platform/engine/Engine.h"
#include "platform/engine/input/Input.h"
#include "platform/engine/net/UrlOpener.h"

namespace pv::app {

void ScenarioProbe::OnStart() { GetEngine().GetLog().Info("Probe started: " + GetGameObject().Name()); }

void ScenarioProbe::OnFrame() {
    // Counted before the input check, so frames add up even when the engine has no Input service.
    ++framesSeen;
    const Input* input = GetEngine().Service<Input>();
    if (!input) return;
    // Read anew on each frame, so a changed watchedKey takes effect at the next step.
    const auto key = static_cast<KeyCode>(watchedKey);
    if (input->GetKeyDown(key)) ++keyDowns;
    if (input->GetKey(key)) ++keyHeldFrames;
    pointer = input->PointerPosition();
    // Adds up over the frames, while pointer is overwritten.
    looked += input->PointerDelta();
}

void ScenarioProbe::Say(std::string line) { GetEngine().GetLog().Info("Probe says: " + line); }

void ScenarioProbe::SetTimeScale(float scale) { GetEngine().GetClock().SetTimeScale(scale); }

void ScenarioProbe::OpenUrl(std::string url) {
    // Without the service the call does nothing.
    if (UrlOpener* opener = GetEngine().Service<UrlOpener>()) opener->Open(std::move(url));
}

void ScenarioProbe::Fail() { throw std::runtime_error("the probe was asked to fail"); }

// The strings are separate from the C++ names, so renaming a member leaves its bound name as it
// was. The casts on Add pick one overload each; a bare &ScenarioProbe::Add would be ambiguous.
void ScenarioProbe::Bind(ClassBuilder<ScenarioProbe>& c) {
    c.Field("count", &ScenarioProbe::count)
        .Field("value", &ScenarioProbe::value)
        .Field("text", &ScenarioProbe::text)
        .Field("flag", &ScenarioProbe::flag)
        .Field("mode", &ScenarioProbe::mode)
        .Field("partner", &ScenarioProbe::partner)
        .Field("partners", &ScenarioProbe::partners)
        .Field("framesSeen", &ScenarioProbe::framesSeen)
        .Field("watchedKey", &ScenarioProbe::watchedKey)
        .Field("keyDowns", &ScenarioProbe::keyDowns)
        .Field("keyHeldFrames", &ScenarioProbe::keyHeldFrames)
        .Field("pointer", &ScenarioProbe::pointer)
        .Field("looked", &ScenarioProbe::looked)
        .Method("Increment", &ScenarioProbe::Increment)
        .Method("Add", static_cast<void (ScenarioProbe::*)(int)>(&ScenarioProbe::Add))
        .Method("Add", static_cast<void (ScenarioProbe::*)(float)>(&ScenarioProbe::Add))
        .Method("Scale", &ScenarioProbe::Scale)
        .Method("Say", &ScenarioProbe::Say)
        .Method("SetFlag", &ScenarioProbe::SetFlag)
        .Method("IncrementLater", &ScenarioProbe::IncrementLater)
        .Method("SetTimeScale", &ScenarioProbe::SetTimeScale)
        .Method("OpenUrl", &ScenarioProbe::OpenUrl)
        .Method("Fail", &ScenarioProbe::Fail);
}

} // namespace pv::app
